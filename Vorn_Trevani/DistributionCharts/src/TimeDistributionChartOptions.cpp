/*
 * Prepares what the options panel of a time chart shows and handles the choice of a bucket size.
 * The rows are built from the model's extremes and null count. A chosen granularity goes to the
 * model and, when there is data to name the column, also into the data frame's per-column
 * settings.
 */
#include "VornTrevani/DistributionCharts/TimeDistributionChartOptions.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"

#include <QCoreApplication>
#include <QLocale>

namespace vorn {

namespace {

// Provides tr() under a fixed translation context for the free functions below, which belong to no
// QObject.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(vorn::TimeDistributionChartOptions)
};

const QString dash = QStringLiteral("-");

} // namespace

std::vector<TimeChartOptionRow> timeChartOptionRows(const TimeDistributionChartModel& model)
{
    const bool hasData = model.data() != nullptr;
    const auto dateRow = [&](const char* label, DistributionOptionTimeItem item, const Date& date) {
        // The model's extremes hold the current time before any data arrives, so the dash must be
        // chosen by the presence of data and not by the date.
        if (!hasData)
            return TimeChartOptionRow {QString::fromUtf8(label), item, dash, std::nullopt};
        // The shown text is shortened to the granularity, while the last field keeps the date's
        // full description.
        return TimeChartOptionRow {QString::fromUtf8(label), item,
            QString::fromStdString(formatDate(model.granularity(), date)), QString::fromStdString(date.description())};
    };
    std::vector<TimeChartOptionRow> rows;
    rows.push_back(dateRow("Min Value", DistributionOptionTimeItem::min, model.minValue()));
    rows.push_back(dateRow("Max Value", DistributionOptionTimeItem::max, model.maxValue()));
    if (hasData)
        rows.push_back({QStringLiteral("Nulls"), DistributionOptionTimeItem::nulls, formatGroupedInteger(int64_t(model.nullsCount()), applicationLocaleName()),
            QString::number(qlonglong(model.nullsCount()))});
    else
        rows.push_back({QStringLiteral("Nulls"), DistributionOptionTimeItem::nulls, dash, std::nullopt});
    return rows;
}

std::vector<TimeBucketGranularity> timeChartGranularities(const CastableType& columnType)
{
    std::vector<TimeBucketGranularity> units {TimeBucketGranularity::year, TimeBucketGranularity::quarter,
        TimeBucketGranularity::month, TimeBucketGranularity::day};
    // A pure date has no time of day, so hourly buckets are offered only for the other column
    // types.
    if (columnType != CastableType::Date())
        units.push_back(TimeBucketGranularity::hour);
    return units;
}

QString timeChartGranularityLabel(TimeBucketGranularity granularity)
{
    switch (granularity) {
    case TimeBucketGranularity::year: return Texts::tr("Year");
    case TimeBucketGranularity::quarter: return Texts::tr("Quarter");
    case TimeBucketGranularity::month: return Texts::tr("Month");
    case TimeBucketGranularity::day: return Texts::tr("Day");
    case TimeBucketGranularity::hour: return Texts::tr("Hour");
    }
    return {};
}

bool chooseTimeChartGranularity(TimeDistributionChartModel& model, DataFrame& frame, TimeBucketGranularity granularity)
{
    // The model changes even without data. The result tells whether the choice was also stored in
    // the frame.
    model.setGranularity(granularity);
    if (!model.data())
        return false;
    frame.distributionChartsGranularity[model.data()->name] = granularity;
    return true;
}

} // namespace vorn
