#include "VornTrevani/Profile/ProfileCardChart.h"

#include "VornTrevani/Profile/ProfileCardText.h"
#include "VornTrevani/Profile/ProfileText.h"

namespace vorn {

DistributionChartDataPtr profileCardChartData(const ProfileColumnData& column)
{
    switch (profileColumnKind(column.type)) {
    case ProfileColumnKind::text: {
        if (column.type.id != CastableTypeId::String)
            return nullptr; // arrays, lists: no chart
        if (column.valueCounts)
            return std::make_shared<const DistributionChartData>(
                std::make_shared<const StringDistributionChartData>(*column.valueCounts));
        if (column.frequencyEntries.empty())
            return nullptr;
        auto bars = std::make_shared<StringDistributionChartData>();
        for (const FrequencyEntry& entry : column.frequencyEntries) {
            if (bars->values.size() == StringDistributionChartData::maximumPoints)
                break;
            bars->values.push_back({entry.value, entry.count});
        }
        return std::make_shared<const DistributionChartData>(std::shared_ptr<const StringDistributionChartData>(bars));
    }
    case ProfileColumnKind::numeric:
        return column.binnedDistribution ? std::make_shared<const DistributionChartData>(column.binnedDistribution)
                                         : nullptr;
    case ProfileColumnKind::temporal:
        return column.timeDistribution ? std::make_shared<const DistributionChartData>(column.timeDistribution)
                                       : nullptr;
    case ProfileColumnKind::boolean:
        return column.valueCounts ? std::make_shared<const DistributionChartData>(
                   std::make_shared<const BooleanDistributionChartData>(*column.valueCounts))
                                  : nullptr;
    }
    return nullptr;
}

bool drawsSameChart(const ProfileColumnData& a, const ProfileColumnData& b)
{
    if (a.name != b.name || !(a.type == b.type))
        return false;
    switch (profileColumnKind(a.type)) {
    case ProfileColumnKind::text:
        return sameEngineResult(a.valueCounts, b.valueCounts) && (a.valueCounts || a.frequencyEntries == b.frequencyEntries);
    case ProfileColumnKind::numeric: return sameEngineResult(a.binnedDistribution, b.binnedDistribution);
    case ProfileColumnKind::temporal: return sameEngineResult(a.timeDistribution, b.timeDistribution);
    case ProfileColumnKind::boolean: return sameEngineResult(a.valueCounts, b.valueCounts);
    }
    return false;
}

QString columnTypeName(const CastableType& type)
{
    switch (type.id) {
    case CastableTypeId::Invalid: return QStringLiteral("Invalid");
    case CastableTypeId::Bool: return QStringLiteral("Bool");
    case CastableTypeId::TinyInt: return QStringLiteral("TinyInt");
    case CastableTypeId::SmallInt: return QStringLiteral("SmallInt");
    case CastableTypeId::Integer: return QStringLiteral("Integer");
    case CastableTypeId::BigInt: return QStringLiteral("BigInt");
    case CastableTypeId::UTinyInt: return QStringLiteral("UTinyInt");
    case CastableTypeId::USmallInt: return QStringLiteral("USmallInt");
    case CastableTypeId::UInteger: return QStringLiteral("UInteger");
    case CastableTypeId::UBigInt: return QStringLiteral("UBigInt");
    case CastableTypeId::Float: return QStringLiteral("Float");
    case CastableTypeId::Double: return QStringLiteral("Double");
    case CastableTypeId::String: return QStringLiteral("String");
    case CastableTypeId::Decimal: return QStringLiteral("Decimal");
    case CastableTypeId::Time: return QStringLiteral("Time");
    case CastableTypeId::TimeTZ: return QStringLiteral("TimeTZ");
    case CastableTypeId::Date: return QStringLiteral("Date");
    case CastableTypeId::Timestamp: return QStringLiteral("Timestamp");
    case CastableTypeId::TimestampS: return QStringLiteral("TimestampS");
    case CastableTypeId::TimestampMS: return QStringLiteral("TimestampMS");
    case CastableTypeId::TimestampNS: return QStringLiteral("TimestampNS");
    case CastableTypeId::TimestampTZ: return QStringLiteral("TimestampTZ");
    case CastableTypeId::Array: return QStringLiteral("Array");
    case CastableTypeId::List: return QStringLiteral("List");
    }
    return QStringLiteral("Invalid");
}

} // namespace vorn
