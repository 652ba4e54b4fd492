/*
 * Holds chart data as named, typed columns, sorts a table by one of them and converts both to and
 * from JSON. A column has two cell lists, and its kind decides which is used: strings for
 * categorical, doubles for numeric and temporal, with an empty optional for a missing cell. The
 * constructors demand a column name, distinct names within a table and equal lengths. The decoders
 * test these rules first, so that bad input is reported as a decoding error. Sorting returns a new
 * table and leaves the original as it was.
 */
#include "ChartSpec/Values/DataTable.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Support/CanonicalText.h"
#include "ChartSpec/Support/Precondition.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <unordered_set>

namespace vorn::chart {

namespace {

// Turns NaN and infinities into missing cells: {1, NaN, 4} becomes {1, missing, 4}. The list keeps
// its length, so rows still line up with the other columns.
std::vector<std::optional<double>> sanitized(std::vector<std::optional<double>> values)
{
    for (auto& value : values) {
        if (value && !std::isfinite(*value))
            value.reset();
    }
    return values;
}

// Keeps the order of first appearance. Cells count as equal when their canonical texts match, but
// the result holds the first spelling found. With includeNull, missing cells share one entry under
// nullLabel, which also merges with a real cell of that text.
std::vector<std::string> distinct(const std::vector<std::optional<std::string>>& cells, bool includeNull)
{
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const auto& cell : cells) {
        if (!cell && !includeNull)
            continue;
        const std::string text = cell ? *cell : std::string(DataColumn::nullLabel);
        if (seen.insert(canonicalText(text)).second)
            out.push_back(text);
    }
    return out;
}

// Builds a list whose entry i is cells[order[i]]: {a, b, c} with order {2, 0, 1} gives {c, a, b}.
// Each index must be below the number of cells.
template <class Cell>
std::vector<Cell> picked(const std::vector<Cell>& cells, const std::vector<size_t>& order)
{
    std::vector<Cell> out;
    out.reserve(order.size());
    for (const size_t row : order)
        out.push_back(cells[row]);
    return out;
}

} // namespace

DataColumn DataColumn::numeric(std::string name, std::vector<std::optional<double>> values)
{
    return DataColumn(std::move(name), DataKind::numeric, std::move(values), {});
}

DataColumn DataColumn::temporal(std::string name, std::vector<std::optional<double>> values)
{
    return DataColumn(std::move(name), DataKind::temporal, std::move(values), {});
}

DataColumn DataColumn::categorical(std::string name, std::vector<std::optional<std::string>> values)
{
    return DataColumn(std::move(name), DataKind::categorical, {}, std::move(values));
}

DataColumn::DataColumn(std::string name, DataKind kind, std::vector<std::optional<double>> numericValues,
    std::vector<std::optional<std::string>> stringValues)
    : m_name(std::move(name))
    , m_kind(kind)
    , m_numericValues(sanitized(std::move(numericValues)))
    , m_stringValues(std::move(stringValues))
{
    // The checks read the members because the parameters have been moved from.
    precondition(!m_name.empty(), "a data column needs a name");
    if (kind == DataKind::categorical)
        precondition(m_numericValues.empty(), "a categorical column holds no numbers");
    else
        precondition(m_stringValues.empty(), "a numeric or temporal column holds no strings");
}

size_t DataColumn::count() const noexcept
{
    return m_kind == DataKind::categorical ? m_stringValues.size() : m_numericValues.size();
}

size_t DataColumn::nonMissingCount() const
{
    if (m_kind == DataKind::categorical)
        return size_t(std::count_if(m_stringValues.begin(), m_stringValues.end(), [](const auto& cell) { return cell.has_value(); }));
    return size_t(std::count_if(m_numericValues.begin(), m_numericValues.end(), [](const auto& cell) { return cell.has_value(); }));
}

// A row outside the column isn't reported as missing, although value() returns nothing for it as
// well. Using both tells an empty cell from a row that doesn't exist.
bool DataColumn::isMissing(int64_t row) const
{
    if (row < 0 || uint64_t(row) >= count())
        return false;
    return m_kind == DataKind::categorical ? !m_stringValues[size_t(row)] : !m_numericValues[size_t(row)];
}

// An empty result means either a missing cell or a row out of range. Numeric and temporal cells
// both come back as a double.
std::optional<DataValue> DataColumn::value(int64_t row) const
{
    if (row < 0 || uint64_t(row) >= count())
        return std::nullopt;
    if (m_kind == DataKind::categorical) {
        const auto& cell = m_stringValues[size_t(row)];
        return cell ? std::optional<DataValue>(DataValue {*cell}) : std::nullopt;
    }
    const auto& cell = m_numericValues[size_t(row)];
    return cell ? std::optional<DataValue>(DataValue {*cell}) : std::nullopt;
}

// Starts from reversed infinities so that the first cell sets both ends: {3, missing, -1} gives -1
// and 3. Stored numbers are finite, so a minimum still at infinity means there was no value, which
// is also the result for a categorical column.
std::optional<std::pair<double, double>> DataColumn::numericExtent() const
{
    double minimum = INFINITY;
    double maximum = -INFINITY;
    for (const auto& cell : m_numericValues) {
        if (cell && std::isfinite(*cell)) {
            minimum = std::min(minimum, *cell);
            maximum = std::max(maximum, *cell);
        }
    }
    if (minimum == INFINITY)
        return std::nullopt;
    return std::pair {minimum, maximum};
}

// Empty for numeric and temporal columns, which hold no strings.
std::vector<std::string> DataColumn::distinctStrings() const { return distinct(m_stringValues, false); }

std::vector<std::string> DataColumn::distinctStringsIncludingNull() const { return distinct(m_stringValues, true); }

// A changed name goes through the constructor again, so an empty one breaks its precondition.
DataColumn DataColumn::withName(const std::string& name) const
{
    if (name == m_name)
        return *this;
    return DataColumn(name, m_kind, m_numericValues, m_stringValues);
}

DataTable::DataTable(std::vector<DataColumn> columns)
    : m_columns(std::move(columns))
{
    // Holds views of the names inside m_columns, so the columns must not move during the loop.
    // Names are compared exactly, byte for byte.
    std::set<std::string_view> names;
    for (const DataColumn& column : m_columns) {
        precondition(names.insert(column.name()).second, "the columns of a data table need different names");
        precondition(column.count() == m_columns.front().count(), "the columns of a data table need equal lengths");
    }
}

const DataTable& DataTable::empty()
{
    static const DataTable table;
    return table;
}

// The first column can speak for the table because the constructor demands equal lengths.
size_t DataTable::rowCount() const noexcept { return m_columns.empty() ? 0 : m_columns.front().count(); }

// Returns null for an unknown name. Otherwise the pointer refers to a column inside this table and
// must not outlive it.
const DataColumn* DataTable::column(std::string_view name) const
{
    for (const DataColumn& column : m_columns) {
        if (column.name() == name)
            return &column;
    }
    return nullptr;
}

std::vector<std::string> DataTable::columnNames() const
{
    std::vector<std::string> names;
    names.reserve(m_columns.size());
    for (const DataColumn& column : m_columns)
        names.push_back(column.name());
    return names;
}

// Sorts rows in ascending order with missing keys last; rows with equal keys keep their order. An
// unknown column name, or a table of fewer than two rows, gives an unchanged copy.
DataTable DataTable::sorted(std::string_view byColumn) const
{
    const DataColumn* key = column(byColumn);
    if (!key || rowCount() < 2)
        return *this;
    // Sorts row numbers instead of cells, so that one order can be applied to each column and rows
    // stay together. Keys {3, missing, 1} give the order {2, 0, 1}.
    std::vector<size_t> order(rowCount());
    std::iota(order.begin(), order.end(), size_t {0});
    if (key->kind() == DataKind::categorical) {
        // Canonical texts are worked out once per row here rather than at each comparison.
        std::vector<std::optional<std::string>> keys;
        keys.reserve(order.size());
        for (const auto& cell : key->stringValues())
            keys.push_back(cell ? std::optional<std::string>(canonicalText(*cell)) : std::nullopt);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            // A missing key never comes before another, and a present key comes before a missing
            // one. Two missing keys count as equal, which gives std::stable_sort the strict weak
            // ordering it requires.
            return keys[a] && (!keys[b] || *keys[a] < *keys[b]);
        });
    } else {
        // Comparing these directly depends on NaN having been removed by the constructor, since
        // NaN would break the ordering.
        const auto& keys = key->numericValues();
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return keys[a] && (!keys[b] || *keys[a] < *keys[b]);
        });
    }
    std::vector<DataColumn> columns;
    columns.reserve(m_columns.size());
    for (const DataColumn& column : m_columns) {
        // Only the list the kind uses holds cells; the other one is empty.
        if (column.kind() == DataKind::categorical)
            columns.push_back(DataColumn::categorical(column.name(), picked(column.stringValues(), order)));
        else
            columns.emplace_back(column.name(), column.kind(), picked(column.numericValues(), order), std::vector<std::optional<std::string>> {});
    }
    return DataTable(std::move(columns));
}

DataColumn Codec<DataColumn>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    std::string name = reader.read<std::string>("name");
    if (name.empty())
        reader.failAt("name", DecodingError::Kind::dataCorrupted, "A data column needs a name");
    // Read before "values", because the kind decides whether the cells are decoded as strings or
    // as doubles.
    const DataKind kind = reader.read<DataKind>("kind");
    if (kind == DataKind::categorical)
        return DataColumn(std::move(name), kind, {}, reader.read<std::vector<std::optional<std::string>>>("values"));
    return DataColumn(std::move(name), kind, reader.read<std::vector<std::optional<double>>>("values"), {});
}

Json Codec<DataColumn>::encode(const DataColumn& column)
{
    KeyedWriter writer;
    writer.write("name", column.name()).write("kind", column.kind());
    if (column.kind() == DataKind::categorical)
        writer.write("values", column.stringValues());
    else
        writer.write("values", column.numericValues());
    return writer.take();
}

DataTable Codec<DataTable>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    auto columns = reader.read<std::vector<DataColumn>>("columns");
    std::set<std::string_view> names;
    // Repeats the constructor's checks so that the error can name the columns involved and carry
    // the index of the offending one. Column 0 can't fail either check, as no name precedes it and
    // its length is compared with itself.
    for (size_t i = 0; i < columns.size(); ++i) {
        const DataColumn& column = columns[i];
        if (!names.insert(column.name()).second)
            throw DecodingError(DecodingError::Kind::dataCorrupted,
                "Two columns of the data table are named \"" + column.name() + "\"", {"columns", i});
        if (column.count() != columns.front().count())
            throw DecodingError(DecodingError::Kind::dataCorrupted,
                "The column \"" + column.name() + "\" has " + std::to_string(column.count()) + " values where \""
                    + columns.front().name() + "\" has " + std::to_string(columns.front().count()),
                {"columns", i});
    }
    return DataTable(std::move(columns));
}

Json Codec<DataTable>::encode(const DataTable& table)
{
    return KeyedWriter().write("columns", table.columns()).take();
}

} // namespace vorn::chart
