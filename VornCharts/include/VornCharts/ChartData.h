#pragma once
// Chart data in both directions: a row-wise provider (the Arrow preview of a
// frame, for one) becomes a chart data table; the page's summary of the data
// it loaded comes back as ChartDataSummary.

#include <ChartSpec/Values/DataTable.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn::charts {

enum class ChartColumnKind { numeric, categorical, temporal };

struct ChartColumnDescriptor {
    std::string name;
    ChartColumnKind kind = ChartColumnKind::numeric;
};

// Answers cell by cell. Column names are non-empty and distinct; only the
// accessor of a column's kind is called, and only for cells isNull denies.
class ChartDataProvider {
public:
    virtual ~ChartDataProvider() = default;
    [[nodiscard]] virtual int64_t rowCount() const = 0;
    [[nodiscard]] virtual std::vector<ChartColumnDescriptor> columns() const = 0;
    [[nodiscard]] virtual std::optional<double> numericValue(size_t column, int64_t row) const = 0;
    [[nodiscard]] virtual std::optional<std::string> stringValue(size_t column, int64_t row) const = 0;
    // Milliseconds since 1970-01-01 00:00 UTC (a date counts as its midnight UTC).
    [[nodiscard]] virtual std::optional<double> temporalValue(size_t column, int64_t row) const = 0;
    [[nodiscard]] virtual bool isNull(size_t column, int64_t row) const = 0;
};

// Reads every cell once; non-finite numbers become missing cells.
chart::DataTable makeDataTable(const ChartDataProvider& provider);

struct ChartColumnSummary {
    std::string name;
    chart::DataKind kind = chart::DataKind::numeric;
    std::optional<std::vector<double>> extent;
    std::optional<std::vector<std::string>> categories;
    int64_t categoryCount = 0;

    // (min, max) when `extent` holds exactly two numbers.
    [[nodiscard]] std::optional<std::pair<double, double>> extentRange() const;
    [[nodiscard]] bool listsAllCategories() const;
    friend bool operator==(const ChartColumnSummary&, const ChartColumnSummary&) = default;
};

struct ChartDataSummary {
    int64_t rowCount = 0;
    std::vector<ChartColumnSummary> columns;

    // The first column of that exact name.
    [[nodiscard]] const ChartColumnSummary* column(std::string_view name) const;
    friend bool operator==(const ChartDataSummary&, const ChartDataSummary&) = default;
};

} // namespace vorn::charts

namespace vorn::chart {
template <>
struct Codec<charts::ChartColumnSummary> {
    static charts::ChartColumnSummary decode(const Json& value, std::string_view what);
};
template <>
struct Codec<charts::ChartDataSummary> {
    static charts::ChartDataSummary decode(const Json& value, std::string_view what);
};
} // namespace vorn::chart
