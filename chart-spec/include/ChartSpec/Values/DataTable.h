#pragma once
// The data a chart draws: named columns of equal length, each of one kind,
// with missing cells (nulls) allowed anywhere.
//
// JSON: {"columns": [{"name", "kind", "values": [...]}, ...]}. Categorical
// values are strings or null; numeric and temporal values are numbers or
// null (temporal cells are milliseconds since 1970-01-01T00:00:00Z). Missing
// cells are written as null, never left out.
//
// Invariants, kept by the constructors (a caller that breaks one stops the
// program) and checked when reading (a document that breaks one fails with a
// data-corrupted error): a column's name is not empty; a categorical column
// keeps only strings and a numeric or temporal one only numbers; numbers are
// finite (NaN and the infinities become missing cells); a table's column
// names differ and its columns have equal lengths.

#include "ChartSpec/Codec/CodecFwd.h"

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

namespace vorn::chart {

enum class DataKind { numeric, categorical, temporal };

template <>
struct EnumText<DataKind> {
    static constexpr std::string_view typeName = "DataKind";
    static constexpr std::array<std::pair<DataKind, std::string_view>, 3> cases {{
        {DataKind::numeric, "numeric"},
        {DataKind::categorical, "categorical"},
        {DataKind::temporal, "temporal"},
    }};
};

// One cell: a number or a text.
struct DataValue {
    std::variant<double, std::string> value;
    friend bool operator==(const DataValue&, const DataValue&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(value); }
};

class DataColumn {
public:
    // The text under which missing categories are listed.
    static constexpr std::string_view nullLabel = "NULL";

    static DataColumn numeric(std::string name, std::vector<std::optional<double>> values);
    static DataColumn temporal(std::string name, std::vector<std::optional<double>> values);
    static DataColumn categorical(std::string name, std::vector<std::optional<std::string>> values);
    // The list the kind does not use must be empty.
    DataColumn(std::string name, DataKind kind, std::vector<std::optional<double>> numericValues,
        std::vector<std::optional<std::string>> stringValues);

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] DataKind kind() const noexcept { return m_kind; }
    [[nodiscard]] const std::vector<std::optional<double>>& numericValues() const noexcept { return m_numericValues; }
    [[nodiscard]] const std::vector<std::optional<std::string>>& stringValues() const noexcept { return m_stringValues; }

    [[nodiscard]] size_t count() const noexcept;
    [[nodiscard]] size_t nonMissingCount() const;
    // True only for a missing cell within 0 ..< count.
    [[nodiscard]] bool isMissing(int64_t row) const;
    // The cell, or none when missing or out of range.
    [[nodiscard]] std::optional<DataValue> value(int64_t row) const;
    // Smallest and largest present value of a numeric or temporal column.
    [[nodiscard]] std::optional<std::pair<double, double>> numericExtent() const;
    // The present categories without repeats, in order of first occurrence;
    // canonically equivalent texts are one category.
    [[nodiscard]] std::vector<std::string> distinctStrings() const;
    // The same, with missing cells listed as nullLabel where they first occur.
    [[nodiscard]] std::vector<std::string> distinctStringsIncludingNull() const;
    // The same column under another name (a different name must not be empty).
    [[nodiscard]] DataColumn withName(const std::string& name) const;

    friend bool operator==(const DataColumn&, const DataColumn&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_name, m_kind, m_numericValues, m_stringValues); }

private:
    std::string m_name;
    DataKind m_kind;
    std::vector<std::optional<double>> m_numericValues;
    std::vector<std::optional<std::string>> m_stringValues;
};

class DataTable {
public:
    DataTable() = default;
    // Names must differ and lengths agree.
    explicit DataTable(std::vector<DataColumn> columns);

    // The table without columns, made once and shared.
    static const DataTable& empty();

    [[nodiscard]] const std::vector<DataColumn>& columns() const noexcept { return m_columns; }
    // The length of the first column; 0 without columns.
    [[nodiscard]] size_t rowCount() const noexcept;
    // The first column of exactly this name (case-sensitive), or nullptr.
    [[nodiscard]] const DataColumn* column(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> columnNames() const;
    // The rows reordered by one column, ascending, missing cells last; a
    // stable sort. Categories compare by Unicode code points of their
    // canonical form (not by locale). Unknown names and tables of fewer than
    // two rows come back unchanged.
    [[nodiscard]] DataTable sorted(std::string_view byColumn) const;

    friend bool operator==(const DataTable&, const DataTable&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(m_columns); }

private:
    std::vector<DataColumn> m_columns;
};

template <>
struct Codec<DataColumn> {
    static DataColumn decode(const Json& value, std::string_view what);
    static Json encode(const DataColumn& column);
};

template <>
struct Codec<DataTable> {
    static DataTable decode(const Json& value, std::string_view what);
    static Json encode(const DataTable& table);
};

} // namespace vorn::chart
