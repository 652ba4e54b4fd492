/*
 * Builds the header shown over a distribution chart: a primary line naming what is pointed at, a
 * secondary line with its count and share, and the x the header centres on. Each chart kind has a
 * builder that reads its model and returns an empty header when there is no data or nothing is
 * selected. The binned and time builders check for the null bar first, then a range, then a single
 * selection, and the first that applies decides the text. The two label functions at the end turn
 * a centre x into the left edge of a label kept within a limit.
 */
#include "VornTrevani/DistributionCharts/DistributionChartHeaderTexts.h"
#include "VornTrevani/DistributionCharts/BinnedDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/BooleanDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/StringDistributionChartModel.h"
#include "VornTrevani/DistributionCharts/TimeDistributionChartModel.h"

#include <VornTrevani/Controls/NumberDisplayFormatting.h>

#include <QCoreApplication>

#include <algorithm>

namespace vorn {

namespace {

// Gives these free functions a tr() of their own. The string inside is the translation context, so
// changing it detaches the texts from their existing translations.
struct HeaderTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::DistributionChartHeaderTexts)
};

// Between the two ends of a range's primary line.
const QString rangeGap = QString(9, QLatin1Char(' '));

// Maps a value linearly from the x domain to the plot. With a domain of 0 to 50, an origin x of 10
// and a width of 200, the value 25 lands at 10 + 200 * 0.5 = 110.
double screenX(const BinnedDistributionChartModel& model, double value)
{
    const auto [lo, hi] = model.domainX();
    return model.chartOrigin().x + model.chartSize().width * ((value - lo) / (hi - lo));
}

} // namespace

// A total below 1 gives a share of 0.00% instead of dividing by zero. A count of 25 out of 200
// ends in "(12.50%)".
QString distributionCountShareText(int64_t count, int64_t total)
{
    const double share = total < 1 ? 0.0 : double(count) / double(total) * 100.0;
    return formatAbbreviatedCount(double(count)) + QStringLiteral(" (") + QString::asprintf("%.2f%%", share)
        + QStringLiteral(")");
}

// Tries the guideline, then the percentile, and takes whatever is left as a bin without checking
// the pointer, so a new kind of selection needs its own branch before the bin code.
QString binnedSelectionText(const BinnedDistributionChartModel& model, const DistributionChartSelection& selection)
{
    const auto* bin = std::get_if<DistributionChartBinSelection>(&selection);
    const auto* guideline = std::get_if<DistributionChartGuidelineSelection>(&selection);
    const auto* percentile = std::get_if<DistributionChartPercentileSelection>(&selection);
    if (guideline) {
        using G = DistributionChartGuidelineType;
        const double value = model.guidelineValue(guideline->type);
        QString name;
        // Both standard deviation guidelines get the same name, so only the number after it tells
        // the left one from the right one.
        switch (guideline->type) {
        case G::mean: name = HeaderTexts::tr("Mean"); break;
        case G::stddevLeft:
        case G::stddevRight: name = HeaderTexts::tr("Std Dev"); break;
        case G::median: name = HeaderTexts::tr("Median"); break;
        case G::q1: name = QStringLiteral("Q1"); break;
        case G::q3: name = QStringLiteral("Q3"); break;
        case G::min: name = HeaderTexts::tr("Min"); break;
        case G::max: name = HeaderTexts::tr("Max"); break;
        }
        return name + QStringLiteral(": ") + formatDecimal(value);
    }
    if (percentile)
        return QStringLiteral("P") + shortestDoubleText(percentile->index) + QStringLiteral(": ")
            + formatAbbreviatedCount(percentile->value);
    // The bins of a Bool column are told apart by id, not by their edges: 0 reads FALSE and any
    // other id TRUE.
    if (model.columnType() == CastableType::Bool())
        return bin->point.id != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return HeaderTexts::tr("%1 to %2").arg(formatAbbreviatedCount(bin->point.start), formatAbbreviatedCount(bin->point.end));
}

DistributionChartHeaderText binnedChartHeaderText(const BinnedDistributionChartModel& model)
{
    const auto& data = model.data();
    if (!data)
        return {};
    const int64_t total = data->sumFreq();
    // The null bar has no value in the x domain, so its centre is a fixed distance from the plot's
    // width: 297.5 for a width of 300.
    if (model.isOverNulls())
        return {HeaderTexts::tr("Null Values"), distributionCountShareText(data->nullsCount, total), model.chartSize().width - 2.5};

    if (const auto bounds = model.rangeBounds()) {
        DistributionChartHeaderText text;
        text.primary = bounds->lowerLabel + rangeGap + bounds->upperLabel;
        // Centres on the middle of the range in value terms, so bounds of 20 and 60 put the header
        // over 40.
        text.centerX = screenX(model, bounds->lowerValue + (bounds->upperValue - bounds->lowerValue) * 0.5);
        const auto low = model.binIndex(bounds->lowerValue);
        const auto high = model.binIndex(bounds->upperValue);
        // The bin of the upper bound is left out of the sum, but the max keeps at least the lower
        // bound's bin when both fall in the same one. Indexes 2 and 5 add up bins 2, 3 and 4,
        // while 2 and 2 add up bin 2 alone. If either bound has no bin, the secondary line stays
        // unset.
        if (low && high) {
            int64_t count = 0;
            // The size check lets the upper index lie past the last bin, and a bin without a count
            // adds 0.
            for (int64_t i = *low; i <= std::max(*low, *high - 1); ++i)
                if (i < int64_t(data->bins.size()))
                    count += data->bins[size_t(i)].y.value_or(0);
            text.secondary = distributionCountShareText(count, total);
        }
        return text;
    }

    // Reached only when the model gives no range bounds. A range that has a start but no bounds
    // yet is then described by its start, ahead of whatever is hovered.
    const auto& selection = model.rangeStartValue() ? model.rangeStartValue() : model.hoveredValue();
    if (!selection)
        return {};
    const auto* bin = std::get_if<DistributionChartBinSelection>(&*selection);
    const auto* guideline = std::get_if<DistributionChartGuidelineSelection>(&*selection);
    const auto* percentile = std::get_if<DistributionChartPercentileSelection>(&*selection);
    DistributionChartHeaderText text;
    text.primary = binnedSelectionText(model, *selection);
    // Guidelines and percentiles are positions, not groups of rows, so only a bin that has a count
    // gets a secondary line.
    if (bin && bin->point.y)
        text.secondary = distributionCountShareText(*bin->point.y, total);
    // A bin is centred on its middle, 15 for one from 10 to 20, and the other two kinds on their
    // own value.
    const double value = bin ? bin->point.start + (bin->point.end - bin->point.start) * 0.5
        : guideline      ? model.guidelineValue(guideline->type)
                         : percentile->value;
    text.centerX = screenX(model, value);
    return text;
}

// Works on row indexes into the values and counts columns. An empty labeler falls back to
// formatDate at the model's granularity.
DistributionChartHeaderText timeChartHeaderText(const TimeDistributionChartModel& model, const TimeBucketLabeler& labeler)
{
    const auto& data = model.data();
    if (!data)
        return {};
    const int64_t total = model.sumFreq();
    if (model.isOverNulls())
        return {HeaderTexts::tr("Null Values"), distributionCountShareText(model.nullsCount(), total), model.chartSize().width + 10};

    // Gives no date when the values column is absent, the cell is null or it holds something other
    // than a Date; label then yields an empty string.
    const auto valueDate = [&](int64_t index) -> std::optional<Date> {
        if (const auto cell = data->values ? (*data->values)[index] : std::nullopt)
            if (const Date* date = std::get_if<Date>(&*cell))
                return *date;
        return std::nullopt;
    };
    const auto label = [&](int64_t index) {
        const auto date = valueDate(index);
        if (!date)
            return QString();
        return labeler ? labeler(model.granularity(), *date)
                       : QString::fromStdString(formatDate(model.granularity(), *date));
    };
    // An absent count stays distinct from zero here: a range adds it as 0, while a single bucket
    // leaves its secondary line unset.
    const auto countAt = [&](int64_t index) {
        return data->counts ? integerCount((*data->counts)[index]) : std::nullopt;
    };

    DistributionChartHeaderText text;
    std::optional<double> centre;
    // A range can be dragged either way, so its ends may come in any order. The labels are ordered
    // by date and the sum runs over the indexes from the smaller to the larger, which also works
    // for rows stored latest first.
    if (model.rangeStartValue() && model.rangeEndValue()) {
        int64_t a = model.rangeStartValue()->index;
        int64_t b = model.rangeEndValue()->index;
        const Date dateA = model.date(a);
        const Date dateB = model.date(b);
        const bool aIsLater = dateB < dateA;
        const int64_t earlier = aIsLater ? b : a;
        const int64_t later = aIsLater ? a : b;
        text.primary = label(earlier) + rangeGap + label(later);
        int64_t count = 0;
        // Both ends belong to the range, unlike the binned chart's upper bound: indexes 7 and 3
        // add up rows 3 to 7.
        for (int64_t i = std::min(a, b); i <= std::max(a, b); ++i)
            count += countAt(i).value_or(0);
        text.secondary = distributionCountShareText(count, total);
        const Date first = model.date(earlier);
        const Date last = model.date(later);
        // The midpoint is taken in time, not in row number: ends at 100 and 300 seconds centre on
        // 200, however many rows lie between them.
        centre = model.xPosition(Date {first.timeIntervalSinceReferenceDate
            + (last.timeIntervalSinceReferenceDate - first.timeIntervalSinceReferenceDate) * 0.5});
    } else {
        const auto& selection = model.rangeStartValue() ? model.rangeStartValue() : model.hoveredValue();
        if (!selection)
            return {};
        text.primary = label(selection->index);
        if (const auto count = countAt(selection->index))
            text.secondary = distributionCountShareText(*count, total);
        centre = model.xPosition(model.date(selection->index));
    }
    // A date the model cannot place drops the whole header, including lines already built.
    if (!centre)
        return {};
    text.centerX = centre;
    return text;
}

DistributionChartHeaderText stringChartHeaderText(const StringDistributionChartModel& model)
{
    const auto& data = model.data();
    if (!data || !model.hoveredValue())
        return {};
    // Nulls are part of the total even while hovering a value, so shares are of all rows counted:
    // values of 60 and 30 with 10 nulls make 60 read as 60.00%.
    int64_t total = data->nullsCount;
    for (const StringDistributionChartDataPoint& point : data->values)
        total += point.count;

    DistributionChartHeaderText text;
    text.centerX = model.hoveredPixelX();
    if (std::holds_alternative<StringDistributionChartHoveredNull>(*model.hoveredValue())) {
        text.primary = HeaderTexts::tr("Null values");
        text.secondary = distributionCountShareText(data->nullsCount, total);
        return text;
    }
    const auto& hovered = std::get<StringDistributionChartHoveredValue>(*model.hoveredValue());
    // Counted in code points, so a value is never cut inside a surrogate pair.
    const QList<uint> characters = QString::fromStdString(hovered.point.value).toUcs4();
    // Sixteen code points or more are cut to the first 15 plus an ellipsis, so the shown text has
    // at most 16 characters; a value of exactly 15 is shown whole.
    text.primary = characters.size() >= 16
        ? QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), 15) + QStringLiteral("…")
        : QString::fromStdString(hovered.point.value);
    text.secondary = distributionCountShareText(hovered.point.count, total);
    return text;
}

DistributionChartHeaderText booleanChartHeaderText(const BooleanDistributionChartModel& model)
{
    const auto& data = model.data();
    if (!data || !model.hoveredValue())
        return {};
    // Nulls count towards the total, so the three shares add up to 100% apart from rounding.
    const int64_t total = data->trueCount + data->falseCount + data->nullsCount;
    using V = BooleanDistributionChartHoveredValueType;
    switch (*model.hoveredValue()) {
    case V::True: return {HeaderTexts::tr("True"), distributionCountShareText(data->trueCount, total), model.hoveredPixelX()};
    case V::False: return {HeaderTexts::tr("False"), distributionCountShareText(data->falseCount, total), model.hoveredPixelX()};
    case V::Null:
        return {HeaderTexts::tr("Null Values"), distributionCountShareText(data->nullsCount, total), model.hoveredPixelX()};
    }
    return {};
}

// Centres the label, then shifts it back inside 0 to limit. A centre of 50, a width of 40 and a
// limit of 60 start at 30, would end at 70, and so move to 20.
double centredLabelX(double centerX, double labelWidth, double limit)
{
    double x = centerX - labelWidth * 0.5;
    if (x < 0)
        x = 0;
    else if (x + labelWidth > limit)
        x = limit - labelWidth;
    return x;
}

// The outer max is applied last, so 0 wins when the label is wider than the limit: a width of 100
// in a limit of 60 starts at 0 wherever the centre is.
double clampedLabelX(double centerX, double labelWidth, double limit)
{
    return std::max(0.0, std::min(limit - labelWidth, centerX - labelWidth * 0.5));
}

} // namespace vorn
