#pragma once
// What the chart model tests share: a log of one model's changes by name,
// and small chart data.

#include <VornTrevani/DistributionCharts/DistributionChartModel.h>

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Preview/MaterializedColumn.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace vorn::test {

// Records, in order, each change `model` emits that touches `watched`, by
// the names of its flags ("hoveredValue", "range|data").
class ChangeLog {
public:
    ChangeLog(const DistributionChartModel& model, DistributionChartChanges watched)
    {
        QObject::connect(&model, &DistributionChartModel::changed, &m_context, [this, watched](DistributionChartChanges changes) {
            if (changes & watched)
                posted << names(changes);
        });
    }
    QStringList posted;

private:
    static QString names(DistributionChartChanges changes)
    {
        using C = DistributionChartChange;
        static const std::pair<C, const char*> flags[] = {{C::data, "data"}, {C::granularity, "granularity"},
            {C::hoveredValue, "hoveredValue"}, {C::hoveredPixelX, "hoveredPixelX"}, {C::range, "range"},
            {C::showNulls, "showNulls"}, {C::isOverNulls, "isOverNulls"}, {C::guidelines, "guidelines"},
            {C::hoveredOption, "hoveredOption"}, {C::percentiles, "percentiles"}, {C::menuTarget, "menuTarget"},
            {C::overlayCurves, "overlayCurves"}, {C::domainOverrides, "domainOverrides"}, {C::geometry, "geometry"},
            {C::sticky, "sticky"}};
        QStringList named;
        for (const auto& [flag, name] : flags)
            if (changes.testFlag(flag))
                named << QString::fromLatin1(name);
        return named.join(QLatin1Char('|'));
    }

    QObject m_context;
};

inline std::shared_ptr<const BinnedDistributionColumn> binnedColumn(std::vector<BinnedDistributionPoint> bins,
    int64_t nullsCount = 0, double minValue = 0, double maxValue = 20)
{
    return std::make_shared<const BinnedDistributionColumn>(0, "amount", minValue, maxValue, /*mean*/ 8.0,
        /*stddev*/ 3.0, nullsCount, /*p25*/ 4.0, /*median*/ 7.0, /*p75*/ 12.0, std::move(bins));
}

inline DistributionChartDataPtr chartData(std::shared_ptr<const BinnedDistributionColumn> column)
{
    return std::make_shared<const DistributionChartData>(std::move(column));
}

// Buckets at the given days since the reference date (none: the null
// bucket) with their counts.
inline std::shared_ptr<const TimeValueCountsColumn> timeColumn(std::vector<std::optional<double>> days,
    std::vector<std::optional<int64_t>> counts)
{
    std::vector<std::optional<Date>> dates;
    for (const auto& day : days)
        dates.push_back(day ? std::optional<Date>(Date {*day * 86400}) : std::nullopt);
    auto values = std::make_shared<const AnyMaterializedColumn>(
        MaterializedColumn<Date>(0, "day", std::move(dates), CastableType::Date()));
    auto countColumn = std::make_shared<const AnyMaterializedColumn>(
        MaterializedColumn<int64_t>(1, "count", std::move(counts), CastableType::BigInt()));
    return std::make_shared<const TimeValueCountsColumn>(0, "day", CastableType::Date(), values, countColumn);
}

} // namespace vorn::test
