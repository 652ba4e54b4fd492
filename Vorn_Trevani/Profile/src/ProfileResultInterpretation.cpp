/*
 * Turns the result tables of the profile's cases into the figures shown for the frame and its
 * columns. Cells are read as text by column name and parsed strictly, so a missing column, a null
 * or an unreadable number all become an absent value. ProfileFigures::apply picks the reading for
 * each case type; most readings go through forEachColumnRow, which matches table rows to entries
 * that already exist in columnData. Results may arrive one at a time, and statisticsList can be
 * asked at any point for what is known so far.
 */
#include "VornTrevani/Profile/ProfileResultInterpretation.h"

#include "VornTrevani/Profile/ProfileController.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <system_error>

namespace vorn {

namespace {

// Exact, case-sensitive match; the first one wins if a name occurs twice.
std::optional<int64_t> columnIndex(const AnyMaterializedFrame& table, const std::string& column)
{
    const auto& names = table.columnNames();
    for (size_t index = 0; index < names.size(); ++index)
        if (names[index] == column)
            return static_cast<int64_t>(index);
    return std::nullopt;
}

// An unknown column and a null cell both give nothing. The row is not checked here, so callers
// have to stay below nRows.
std::optional<std::string> cellText(const AnyMaterializedFrame& table, const std::string& column, int64_t row)
{
    const auto index = columnIndex(table, column);
    if (!index)
        return std::nullopt;
    auto [valid, text] = table.getStringAt(*index, row);
    if (!valid || !text)
        return std::nullopt;
    // The explicit move is needed, because a structured binding is not moved from automatically on
    // return.
    return std::move(text);
}

// The columns whose rows name an entry, row by row.
void forEachColumnRow(const AnyMaterializedFrame& table, std::map<std::string, ProfileColumnData>& columnData,
    const std::function<void(ProfileColumnData&, int64_t)>& apply)
{
    if (!columnIndex(table, "column_name"))
        return;
    for (int64_t row = 0; row < table.nRows(); ++row) {
        const auto name = stringValue(table, "column_name", row);
        if (!name)
            continue;
        const auto entry = columnData.find(*name);
        // Rows naming a column without an entry are skipped; no entry is created for them.
        if (entry != columnData.end())
            apply(entry->second, row);
    }
}

// For figures that several cases report: the first value found stays, and an absent one leaves the
// field open for a later case.
template <class T>
void setIfEmpty(std::optional<T>& field, std::optional<T> value)
{
    if (!field)
        field = std::move(value);
}

// Reads row 0 only, so the caller has to make sure there is one. A count of 25 in 200 rows gives
// 0.125; without a total of at least 1 the fraction is 0 instead of a division by zero.
ProfileStatisticValue frameStatistic(ProfileStatistic statistic, const AnyMaterializedFrame& table, const char* countColumn)
{
    const int64_t count = integerValue(table, countColumn, 0).value_or(0);
    const auto total = integerValue(table, "total_rows", 0);
    const double fraction = total && *total >= 1 ? static_cast<double>(count) / static_cast<double>(*total) : 0.0;
    return {statistic, count, fraction};
}

} // namespace

std::optional<std::string> stringValue(const AnyMaterializedFrame& table, const std::string& column, int64_t row)
{
    return cellText(table, column, row);
}

// The whole cell has to be one integer that fits 64 bits. "42" and "+42" give 42, while an empty
// text, "42.0" and an overflowing number give nothing.
std::optional<int64_t> integerValue(const AnyMaterializedFrame& table, const std::string& column, int64_t row)
{
    const auto text = cellText(table, column, row);
    if (!text || text->empty())
        return std::nullopt;
    const char* begin = text->data();
    const char* end = begin + text->size();
    if (*begin == '+')
        ++begin;
    // from_chars takes a leading '-' but no '+', and reads digits only.
    if (begin == end || (*begin == '-' && begin + 1 == end) || *begin == '+')
        return std::nullopt;
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Stopping before the end means that something other than digits follows.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// As strict as integerValue, but with fractions and exponents: "1e3" gives 1000. Infinite and
// out-of-range values count as absent.
std::optional<double> doubleValue(const AnyMaterializedFrame& table, const std::string& column, int64_t row)
{
    const auto text = cellText(table, column, row);
    if (!text || text->empty())
        return std::nullopt;
    const char* begin = text->data();
    const char* end = begin + text->size();
    if (*begin == '+')
        ++begin;
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || std::isinf(value))
        return std::nullopt;
    return value;
}

namespace {

// The missing cells of every column over all their cells.
ProfileStatisticValue missingCellsStatistic(const AnyMaterializedFrame& table)
{
    // Counts and totals are summed over the rows first and divided once. Two columns of 100 rows
    // with 10 and 0 nulls give 10 / 200 = 0.05.
    int64_t missing = 0;
    int64_t total = 0;
    for (int64_t row = 0; row < table.nRows(); ++row) {
        missing += integerValue(table, "null_count", row).value_or(0);
        total += integerValue(table, "total_rows", row).value_or(0);
    }
    const double fraction = total >= 1 ? static_cast<double>(missing) / static_cast<double>(total) : 0.0;
    return {ProfileStatistic::missingCells, missing, fraction};
}

void applyNumericStatistics(const AnyMaterializedFrame& table, std::map<std::string, ProfileColumnData>& columnData)
{
    forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
        // Each field is assigned outright, so a cell that cannot be read clears an earlier value.
        column.mean = doubleValue(table, "mean", row);
        column.numericMedian = doubleValue(table, "median", row);
        column.standardDeviation = doubleValue(table, "std", row);
        column.minimum = doubleValue(table, "min_value", row);
        column.maximum = doubleValue(table, "max_value", row);
    });
}

void applyTextLengths(const AnyMaterializedFrame& table, std::map<std::string, ProfileColumnData>& columnData)
{
    forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
        column.minLength = integerValue(table, "min_length", row);
        column.maxLength = integerValue(table, "max_length", row);
        column.meanLength = doubleValue(table, "mean_length", row);
        column.medianLength = doubleValue(table, "median_length", row);
    });
}

// Each column's values with their counts, in the table's order.
void applyFrequencies(const AnyMaterializedFrame& table, std::map<std::string, ProfileColumnData>& columnData)
{
    // Collected apart and then assigned as a whole, so applying a table again replaces a column's
    // entries instead of doubling them. Columns without a usable row keep what they had.
    std::map<std::string, std::vector<FrequencyEntry>> grouped;
    forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
        auto value = stringValue(table, "value", row);
        if (!value)
            return;
        // Grouped under the entry's own name, which has to equal its key in columnData, or the
        // at() below throws.
        grouped[column.name].push_back({std::move(*value), integerValue(table, "count", row).value_or(0)});
    });
    for (auto& [name, entries] : grouped)
        columnData.at(name).frequencyEntries = std::move(entries);
}

} // namespace

// Ignores a case that has not completed or has no table, leaving the earlier figures as they are.
// The correlation table is kept by sharing it, since the overload below gets only a reference.
void ProfileFigures::apply(const ProfileCaseResult& result)
{
    if (result.status != ProfileCaseResult::Status::completed || !result.materialized)
        return;
    if (result.profileCase.type == ProfileCaseType::correlationAnalysis)
        correlationTable = result.materialized;
    apply(result.profileCase.type, *result.materialized);
}

void ProfileFigures::apply(ProfileCaseType type, const AnyMaterializedFrame& table)
{
    switch (type) {
    case ProfileCaseType::correlationAnalysis:
        // Kept by identity; the views read it as a whole.
        break;
    case ProfileCaseType::missingCells:
        // An empty table leaves the statistic unset, which statisticsList reports as unknown
        // rather than as zero.
        if (table.nRows() >= 1)
            statistics[ProfileStatistic::missingCells] = missingCellsStatistic(table);
        forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
            column.missingCount = integerValue(table, "null_count", row);
            // The row total comes with several cases, and whichever is applied first supplies it.
            setIfEmpty(column.totalRows, integerValue(table, "total_rows", row));
        });
        break;
    case ProfileCaseType::duplicateRows:
        if (table.nRows() >= 1)
            statistics[ProfileStatistic::duplicateRows]
                = frameStatistic(ProfileStatistic::duplicateRows, table, "duplicate_row_count");
        break;
    case ProfileCaseType::nullRows:
        if (table.nRows() >= 1)
            statistics[ProfileStatistic::nullRows] = frameStatistic(ProfileStatistic::nullRows, table, "null_row_count");
        break;
    case ProfileCaseType::numericDescriptiveStats:
        applyNumericStatistics(table, columnData);
        break;
    case ProfileCaseType::numericZeros:
        forEachColumnRow(table, columnData,
            [&](ProfileColumnData& column, int64_t row) { column.zeroCount = integerValue(table, "zero_count", row); });
        break;
    case ProfileCaseType::numericNegatives:
        forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
            column.negativeCount = integerValue(table, "negative_count", row);
        });
        break;
    case ProfileCaseType::categoricalFrequency:
        applyFrequencies(table, columnData);
        break;
    case ProfileCaseType::categoricalCardinality:
        forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
            column.distinctCount = integerValue(table, "n_distinct", row);
            setIfEmpty(column.totalRows, integerValue(table, "total_rows", row));
        });
        break;
    case ProfileCaseType::categoricalImbalance:
        forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
            const auto score = doubleValue(table, "imbalance_score", row);
            // Strictly above one half: a score of exactly 0.5, or none at all, is not flagged.
            column.imbalanceDetected = score && *score > 0.5;
        });
        break;
    case ProfileCaseType::categoricalLength:
        applyTextLengths(table, columnData);
        break;
    case ProfileCaseType::booleanBalance:
        forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
            column.trueCount = integerValue(table, "true_count", row);
            column.falseCount = integerValue(table, "false_count", row);
            setIfEmpty(column.totalRows, integerValue(table, "total_rows", row));
        });
        break;
    case ProfileCaseType::dateTimeRange:
        forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
            // Both ends stay as the text of the table; only the span is parsed as a number.
            column.earliest = stringValue(table, "min_value", row);
            column.latest = stringValue(table, "max_value", row);
            column.spanDays = doubleValue(table, "range_days", row);
        });
        break;
    case ProfileCaseType::uniquenessAnalysis:
        forEachColumnRow(table, columnData, [&](ProfileColumnData& column, int64_t row) {
            // Only fills a gap, whereas the cardinality case assigns its count outright, so that
            // one prevails in either order.
            setIfEmpty(column.distinctCount, integerValue(table, "n_distinct", row));
            setIfEmpty(column.totalRows, integerValue(table, "total_rows", row));
        });
        break;
    default: break;
    }
}

// One entry per known statistic, in the fixed order of allProfileStatistics. Those without a
// result yet are listed with empty count and fraction, so the length of the list does not change
// as results arrive.
std::vector<ProfileStatisticValue> ProfileFigures::statisticsList() const
{
    std::vector<ProfileStatisticValue> list;
    for (const ProfileStatistic statistic : allProfileStatistics) {
        const auto found = statistics.find(statistic);
        list.push_back(found != statistics.end() ? found->second : ProfileStatisticValue{statistic, {}, {}});
    }
    return list;
}

} // namespace vorn
