/*
 * Chooses the data behind a column's card chart and decides whether two states of a column would
 * draw the same chart. Both functions branch on the same column kind and look at the same fields,
 * so a new data source for one kind has to be added to both, or a card would miss a redraw.
 */
#include "VornTrevani/Profile/ProfileCardChart.h"

#include "VornTrevani/Profile/ProfileCardText.h"
#include "VornTrevani/Profile/ProfileText.h"

namespace vorn {

// A null answer means there is nothing to draw, either because the type has no chart or because
// its data have not arrived.
DistributionChartDataPtr profileCardChartData(const ProfileColumnData& column)
{
    switch (profileColumnKind(column.type)) {
    case ProfileColumnKind::text: {
        if (column.type.id != CastableTypeId::String)
            return nullptr; // arrays, lists: no chart
        // Value counts take precedence; the frequent values of the profile serve only until counts
        // exist.
        if (column.valueCounts)
            return std::make_shared<const DistributionChartData>(
                std::make_shared<const StringDistributionChartData>(*column.valueCounts));
        if (column.frequencyEntries.empty())
            return nullptr;
        auto bars = std::make_shared<StringDistributionChartData>();
        for (const FrequencyEntry& entry : column.frequencyEntries) {
            // The entries are taken in their given order, so those beyond the maximum are cut from
            // the end.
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
        // Frequent values matter only without value counts, since the chart ignores them
        // otherwise; a change in them alone then causes no redraw.
        return sameEngineResult(a.valueCounts, b.valueCounts) && (a.valueCounts || a.frequencyEntries == b.frequencyEntries);
    case ProfileColumnKind::numeric: return sameEngineResult(a.binnedDistribution, b.binnedDistribution);
    case ProfileColumnKind::temporal: return sameEngineResult(a.timeDistribution, b.timeDistribution);
    case ProfileColumnKind::boolean: return sameEngineResult(a.valueCounts, b.valueCounts);
    }
    return false;
}

QString columnTypeName(const CastableType& type)
{
    return QString::fromStdString(typeDisplayName(type));
}

} // namespace vorn
