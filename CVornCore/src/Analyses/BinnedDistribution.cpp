// Binned distributions: the statistics of a numeric column in one pass over
// the frame's query, then the bins in a second (their edges depend on the
// first pass).

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include "Preview/ResultChunks.h"
#include "AnalysisQuery.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace cvorn {

namespace {

// Applies to a count the caller asks for. The counts vector and the three result columns grow with
// it.
constexpr int32_t maximumBinCount = 100000;
// The engine's own choice stays readable in a chart.
constexpr int64_t maximumDefaultBins = 50;

// The three counts split the frame's rows without overlap. NaN in the other fields means that
// there is no such value, for example in an empty column.
struct Statistics {
    int64_t nulls = 0;
    int64_t nonFinite = 0;
    int64_t finite = 0;
    double min = std::numeric_limits<double>::quiet_NaN();
    double max = std::numeric_limits<double>::quiet_NaN();
    double mean = std::numeric_limits<double>::quiet_NaN();
    double stddev = std::numeric_limits<double>::quiet_NaN();
    double q1 = std::numeric_limits<double>::quiet_NaN();
    double median = std::numeric_limits<double>::quiet_NaN();
    double q3 = std::numeric_limits<double>::quiet_NaN();
};

// A count of 0 means no finite values and so no bins. A width of 0 goes with a single bin whose
// values are all equal.
struct BinLayout {
    int64_t count = 0;
    double start = 0;
    double width = 0;
};

// Reads the first row only, which suits the one-row aggregate queries here. NULL becomes NaN,
// which percentilesOf later turns into an empty optional.
double doubleAt(const ResultChunks& rows, uint64_t column)
{
    const CAnyDBValue value = rows.value(column, 0);
    return value.isNull() ? std::numeric_limits<double>::quiet_NaN() : value.getDouble();
}

int64_t bigIntAt(const ResultChunks& rows, uint64_t column)
{
    const CAnyDBValue value = rows.value(column, 0);
    return value.isNull() ? 0 : value.getBigInt();
}

// vorn_x: the column; vorn_v: its finite values as DOUBLE (NULL otherwise).
std::string valuesOf(const AnalysisQuery& analysis, const CSchemaItem& item)
{
    const std::string quoted = quoteIdentifier(item.column);
    // FLOAT and DOUBLE can hold NaN and infinities, so only they need the test. The CASE has no
    // ELSE and gives NULL for such values, which the aggregates then skip, while vorn_x still
    // shows that the row was not NULL.
    const std::string finite = isFloating(item.type)
        ? "CASE WHEN isfinite(" + quoted + ") THEN " + quoted + "::DOUBLE END"
        : quoted + "::DOUBLE";
    return "SELECT " + quoted + " AS vorn_x, " + finite + " AS vorn_v FROM " + analysis.frame();
}

// The counts are differences of count calls, which skip NULL. With 10 rows, 2 of them NULL and 1
// NaN, count(*) is 10, count(vorn_x) 8 and count(vorn_v) 7, which gives 2 nulls, 1 non-finite and
// 7 finite values.
Statistics statisticsOf(AnalysisQuery& analysis, const CSchemaItem& item)
{
    // The quartiles come from one aggregate as a list, unpacked outside.
    const std::string direct = "SELECT count(*) - count(vorn_x), count(vorn_x) - count(vorn_v), count(vorn_v), "
                               "min(vorn_v), max(vorn_v), avg(vorn_v), stddev_samp(vorn_v), "
                               "quantile_cont(vorn_v, [0.25, 0.5, 0.75]) AS q FROM ("
        + valuesOf(analysis, item) + ")";
    // Leaving q out keeps the seven plain aggregates at positions 0 to 6 and puts the quartiles at
    // 7 to 9. The reads below go by position, so a change to the select list must change them too.
    // List positions in DuckDB's SQL start at 1.
    const auto rows = analysis.request().fetch(
        analysis.query("SELECT * EXCLUDE (q), q[1], q[2], q[3] FROM (" + direct + ")"), std::nullopt, FailureContext::data);
    // An aggregate without GROUP BY returns one row even for an empty frame: the counts are then 0
    // and the rest NULL, read as NaN. The sample deviation is also NULL for a single value.
    Statistics statistics;
    statistics.nulls = bigIntAt(*rows, 0);
    statistics.nonFinite = bigIntAt(*rows, 1);
    statistics.finite = bigIntAt(*rows, 2);
    statistics.min = doubleAt(*rows, 3);
    statistics.max = doubleAt(*rows, 4);
    statistics.mean = doubleAt(*rows, 5);
    statistics.stddev = doubleAt(*rows, 6);
    statistics.q1 = doubleAt(*rows, 7);
    statistics.median = doubleAt(*rows, 8);
    statistics.q3 = doubleAt(*rows, 9);
    return statistics;
}

// DECIMAL is left out whatever its scale, so its bins may have fractional widths.
bool isInteger(const CCastableType& type)
{
    return columnKindOf(type) == ColumnKind::numeric && !isFloating(type) && type.id() != CCastableTypeId::DECIMAL;
}

// No count: Sturges' rule (at most 50 bins); integer columns get whole-number
// widths starting at the minimum, so a bin never splits a value's rows
// unevenly, and one bin per whole number where the range holds no more than
// the most bins (a column of 20 values reads as 20 bars, each value's count
// its bar). A count: that many equal bins from the minimum to the maximum.
BinLayout layoutOf(const Statistics& statistics, const CCastableType& type, std::optional<int64_t> binCount)
{
    BinLayout layout;
    if (statistics.finite == 0)
        return layout;
    layout.start = statistics.min;
    const double range = statistics.max - statistics.min;
    // Comes before the caller's count is looked at: a column with one distinct value gets one bin,
    // even when ten were asked for, because ten bins would each have width 0.
    if (range == 0 || !std::isfinite(range)) {
        layout.count = 1;
        layout.width = std::isfinite(range) ? 0 : range;
        return layout;
    }
    // Holds for integer columns too, whose widths may then be fractional: 0 to 10 in 4 bins gives
    // 2.5.
    if (binCount) {
        layout.count = *binCount;
        layout.width = range / double(layout.count);
        return layout;
    }
    // For 1000 finite values log2 is about 9.97, rounded up to 10, plus 1 makes 11 bins. There is
    // at least one finite value here, so the logarithm is never taken of 0.
    const int64_t sturges
        = std::min<int64_t>(maximumDefaultBins, int64_t(std::ceil(std::log2(double(statistics.finite)))) + 1);
    if (isInteger(type)) {
        // The number of whole values from minimum to maximum, both included: 1 to 20 has range 19
        // and span 20, which gives 20 bins of width 1.
        const double span = range + 1;
        // With 1000 rows over 0 to 999 the span is 1000 and Sturges gives 11. 1000 / 11 is rounded
        // up to a width of 91, and the next line gets 11 bins from 1000 / 91.
        layout.width = span <= double(maximumDefaultBins) ? 1.0 : std::max(1.0, std::ceil(span / double(sturges)));
        layout.count = int64_t(std::ceil(span / layout.width));
    } else {
        layout.count = std::max<int64_t>(1, sturges);
        layout.width = range / double(layout.count);
    }
    return layout;
}

std::shared_ptr<CMaterializedColumn> doubleColumn(std::string name)
{
    auto column = std::make_shared<CMaterializedColumn>();
    column->name = std::move(name);
    column->type = CCastableType(CCastableTypeId::DOUBLE);
    return column;
}

std::shared_ptr<const CBinnedDistributionColumn> binnedDistribution(CPreviewEngine::State& state,
    const CFlowDataFrame& frame, const std::string& column, std::optional<int64_t> binCount,
    const CExternalCredentials& credentials)
{
    // Checked before AnalysisQuery is built, so a bad count fails before any work on the frame.
    if (binCount && (*binCount < 1 || *binCount > maximumBinCount))
        throw EngineFailure(errorcode::queryInvalidArgument,
            "The bin count must be 1 to " + std::to_string(maximumBinCount) + ".",
            {{"argument", "binCount"}, {"value", std::to_string(*binCount)}});
    AnalysisQuery analysis(state, frame, credentials);
    // The reference points into the schema that analysis holds, so it must not be used after
    // analysis is gone.
    const CSchemaItem& item = analysis.column(column);
    if (columnKindOf(item.type) != ColumnKind::numeric)
        AnalysisQuery::unsupported(item, "a binned distribution");

    // The statistics query runs before anything is bound, so it carries the frame's parameters
    // alone; the bin values bound below travel with the second query.
    const Statistics statistics = statisticsOf(analysis, item);
    const BinLayout layout = layoutOf(statistics, item.type, binCount);

    auto result = std::make_shared<CBinnedDistributionColumn>();
    result->id = nextResultId();
    result->columnName = item.column;
    result->minValue = statistics.min;
    result->maxValue = statistics.max;
    result->meanValue = statistics.mean;
    result->stddev = statistics.stddev;
    result->nullsCount = statistics.nulls;
    result->nonFiniteCount = statistics.nonFinite;
    result->percentile25 = statistics.q1;
    result->median = statistics.median;
    result->percentile75 = statistics.q3;
    result->binStarts = doubleColumn("start");
    result->binEnds = doubleColumn("end");
    result->binCounts = std::make_shared<CMaterializedColumn>();
    result->binCounts->name = "count";
    result->binCounts->type = CCastableType(CCastableTypeId::BIGINT);

    // Starts at zero because GROUP BY returns no row for a bin without values; such a bin stays in
    // the result with count 0.
    std::vector<int64_t> counts(size_t(layout.count), 0);
    // One bin holds every finite value, so no second pass is needed. This also keeps a width of 0
    // out of the division below.
    if (layout.count == 1) {
        counts[0] = statistics.finite;
    } else if (layout.count > 1) {
        const std::string start = analysis.bind(CAnyDBValue(layout.start));
        const std::string width = analysis.bind(CAnyDBValue(layout.width));
        const std::string last = analysis.bind(CAnyDBValue(layout.count - 1));
        // Bins include their start and exclude their end, except the last, which takes the maximum
        // as well. For 0 to 100 in 4 bins the width is 25: 25 falls in bin 1, and 100 gives floor
        // 4, which least brings back to 3. The WHERE drops both NULL and non-finite values, so the
        // counts cover the same rows as statistics.finite.
        const auto rows = analysis.request().fetch(
            analysis.query("SELECT least(greatest(floor((vorn_v - " + start + ") / " + width + "), 0), " + last
                + ")::BIGINT AS vorn_bin, count(*) FROM (" + valuesOf(analysis, item)
                + ") WHERE vorn_v IS NOT NULL GROUP BY ALL"),
            std::nullopt, FailureContext::data);
        for (uint64_t row = 0; row < rows->rowCount(); ++row) {
            const int64_t bin = rows->value(0, row).getBigInt();
            if (bin >= 0 && bin < layout.count)
                counts[size_t(bin)] += rows->value(1, row).getBigInt();
        }
    }
    for (int64_t bin = 0; bin < layout.count; ++bin) {
        // Each edge is multiplied out from the start instead of added to the previous one, so
        // rounding errors do not pile up. In an integer column with automatic widths the last edge
        // may lie beyond the maximum: 11 bins of 91 from 0 end at 1001 for a maximum of 999.
        const double binStart = layout.start + double(bin) * layout.width;
        // The last edge is the maximum itself, not a sum that rounding moved.
        const double binEnd = bin + 1 == layout.count && !isInteger(item.type) ? statistics.max
                                                                                  : layout.start + double(bin + 1) * layout.width;
        result->binStarts->cells.push_back(CAnyDBValue(binStart));
        result->binEnds->cells.push_back(CAnyDBValue(binEnd));
        result->binCounts->cells.push_back(CAnyDBValue(counts[size_t(bin)]));
    }
    return result;
}

std::vector<std::optional<double>> percentilesOf(CPreviewEngine::State& state, const CFlowDataFrame& frame,
    const std::string& column, const std::vector<double>& fractions, const CExternalCredentials& credentials)
{
    // Without fractions the select list would be empty and the SQL invalid.
    if (fractions.empty())
        return {};
    for (const double fraction : fractions)
        if (!std::isfinite(fraction) || fraction < 0 || fraction > 1)
            throw EngineFailure(errorcode::queryInvalidArgument, "A percentile must be between 0 and 1.",
                {{"argument", "fractions"}, {"value", std::to_string(fraction)}});
    AnalysisQuery analysis(state, frame, credentials);
    const CSchemaItem& item = analysis.column(column);
    if (columnKindOf(item.type) != ColumnKind::numeric)
        AnalysisQuery::unsupported(item, "percentiles");
    // The quantile must be a constant of the query: each fraction, checked
    // above to be a number in 0…1, is written as a literal.
    std::string select;
    for (const double fraction : fractions) {
        // 17 significant digits are enough to read the same double back: 0.1 is written as
        // 0.10000000000000001. The longest text for a number in 0 to 1, with a three-digit
        // exponent, fits in the 32 characters.
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", fraction);
        select += (select.empty() ? "" : ", ") + std::string("quantile_cont(vorn_v, ") + text + ")";
    }
    const auto rows = analysis.request().fetch(
        analysis.query("SELECT " + select + " FROM (" + valuesOf(analysis, item) + ")"), std::nullopt, FailureContext::data);
    std::vector<std::optional<double>> values;
    // Column i of the single row belongs to fraction i, so the result keeps the caller's order and
    // repeats.
    for (uint64_t i = 0; i < fractions.size(); ++i) {
        const double value = doubleAt(*rows, i);
        // A column without finite values yields NULL for each quantile, and so as many empty
        // optionals as there are fractions.
        values.push_back(std::isnan(value) ? std::nullopt : std::optional(value));
    }
    return values;
}

} // namespace

COutcome<std::vector<std::optional<double>>> CPreviewEngine::getPercentiles(const CFlowDataFrame& frame,
    const std::string& column, const std::vector<double>& fractions, const CExternalCredentials& credentials) const
{
    return guarded<std::vector<std::optional<double>>>(
        [&] { return percentilesOf(*m_state, frame, column, fractions, credentials); });
}

COutcome<std::shared_ptr<const CBinnedDistributionColumn>> CPreviewEngine::getBinnedDistribution(
    const CFlowDataFrame& frame, const std::string& column, const CExternalCredentials& credentials) const
{
    // Passing nullopt leaves the number of bins to layoutOf.
    return guarded<std::shared_ptr<const CBinnedDistributionColumn>>(
        [&] { return binnedDistribution(*m_state, frame, column, std::nullopt, credentials); });
}

COutcome<std::shared_ptr<const CBinnedDistributionColumn>> CPreviewEngine::getBinnedDistributionWithBinCount(
    const CFlowDataFrame& frame, const std::string& column, int32_t binCount,
    const CExternalCredentials& credentials) const
{
    // The count widens to int64_t; binnedDistribution rejects zero, negative and too large values.
    return guarded<std::shared_ptr<const CBinnedDistributionColumn>>(
        [&] { return binnedDistribution(*m_state, frame, column, binCount, credentials); });
}

} // namespace cvorn
