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

QString columnTypeTitle(const CastableType& type)
{
    switch (type.id) {
    case CastableTypeId::Invalid: return profileText("column_type.invalid", "Unknown");
    case CastableTypeId::Bool: return profileText("column_type.bool", "True/false");
    case CastableTypeId::TinyInt: return profileText("column_type.tiny_int", "Whole number (8-bit)");
    case CastableTypeId::SmallInt: return profileText("column_type.small_int", "Whole number (16-bit)");
    case CastableTypeId::Integer: return profileText("column_type.integer", "Whole number (32-bit)");
    case CastableTypeId::BigInt: return profileText("column_type.big_int", "Whole number (64-bit)");
    case CastableTypeId::UTinyInt: return profileText("column_type.u_tiny_int", "Positive whole number (8-bit)");
    case CastableTypeId::USmallInt: return profileText("column_type.u_small_int", "Positive whole number (16-bit)");
    case CastableTypeId::UInteger: return profileText("column_type.u_integer", "Positive whole number (32-bit)");
    case CastableTypeId::UBigInt: return profileText("column_type.u_big_int", "Positive whole number (64-bit)");
    case CastableTypeId::Float: return profileText("column_type.float", "Decimal number (single precision)");
    case CastableTypeId::Double: return profileText("column_type.double", "Decimal number");
    case CastableTypeId::String: return profileText("column_type.text", "Text");
    case CastableTypeId::Decimal: return profileText("column_type.decimal", "Fixed-point number");
    case CastableTypeId::Time: return profileText("column_type.time", "Time of day");
    case CastableTypeId::TimeTZ: return profileText("column_type.time_tz", "Time of day (time zone)");
    case CastableTypeId::Date: return profileText("column_type.date", "Date");
    case CastableTypeId::Timestamp: return profileText("column_type.timestamp", "Date and time");
    case CastableTypeId::TimestampS: return profileText("column_type.timestamp_s", "Date and time (seconds)");
    case CastableTypeId::TimestampMS: return profileText("column_type.timestamp_ms", "Date and time (milliseconds)");
    case CastableTypeId::TimestampNS: return profileText("column_type.timestamp_ns", "Date and time (nanoseconds)");
    case CastableTypeId::TimestampTZ: return profileText("column_type.timestamp_tz", "Date and time (time zone)");
    case CastableTypeId::Array: return profileText("column_type.array", "Array");
    case CastableTypeId::List: return profileText("column_type.list", "List");
    }
    return profileText("column_type.invalid", "Unknown");
}

} // namespace vorn
