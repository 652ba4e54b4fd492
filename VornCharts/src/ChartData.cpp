/*
 * Copies a data provider's rows into a typed table for a chart, and reads the page's data summary
 * from JSON into structs with small lookups. The two directions share no state.
 */
#include "VornCharts/ChartData.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::charts {

// Goes column by column and asks isNull() before each value, so the value getters are called for
// non-null cells alone. Numeric and temporal columns both hold doubles; the column factory used at
// the end tells them apart.
chart::DataTable makeDataTable(const ChartDataProvider& provider)
{
    // A row count of -1 becomes 0, so size_t(rows) below cannot wrap to a huge reserve; the table
    // then has its columns without rows.
    const int64_t rows = std::max<int64_t>(0, provider.rowCount());
    const std::vector<ChartColumnDescriptor> descriptors = provider.columns();
    std::vector<chart::DataColumn> columns;
    columns.reserve(descriptors.size());
    for (size_t c = 0; c < descriptors.size(); ++c) {
        const ChartColumnDescriptor& descriptor = descriptors[c];
        if (descriptor.kind == ChartColumnKind::categorical) {
            std::vector<std::optional<std::string>> values;
            values.reserve(size_t(rows));
            for (int64_t r = 0; r < rows; ++r)
                values.push_back(provider.isNull(c, r) ? std::nullopt : provider.stringValue(c, r));
            columns.push_back(chart::DataColumn::categorical(descriptor.name, std::move(values)));
            continue;
        }
        std::vector<std::optional<double>> values;
        values.reserve(size_t(rows));
        const bool temporal = descriptor.kind == ChartColumnKind::temporal;
        for (int64_t r = 0; r < rows; ++r) {
            if (provider.isNull(c, r))
                values.emplace_back();
            else
                values.push_back(temporal ? provider.temporalValue(c, r) : provider.numericValue(c, r));
        }
        columns.push_back(temporal ? chart::DataColumn::temporal(descriptor.name, std::move(values))
                                   : chart::DataColumn::numeric(descriptor.name, std::move(values)));
    }
    return chart::DataTable(std::move(columns));
}

std::optional<std::pair<double, double>> ChartColumnSummary::extentRange() const
{
    if (!extent || extent->size() != 2)
        return std::nullopt;
    return std::pair {(*extent)[0], (*extent)[1]};
}

// An absent list counts as 0 entries. With 50 names listed and a categoryCount of 200 the answer
// is false; with no list and a count of 0 it is true.
bool ChartColumnSummary::listsAllCategories() const
{
    return int64_t(categories ? categories->size() : 0) == categoryCount;
}

// The pointer goes into `columns`, so it ends with the summary or with a change of that vector. On
// a repeated name the first column wins.
const ChartColumnSummary* ChartDataSummary::column(std::string_view name) const
{
    for (const ChartColumnSummary& summary : columns) {
        if (summary.name == name)
            return &summary;
    }
    return nullptr;
}

} // namespace vorn::charts

namespace vorn::chart {

charts::ChartColumnSummary Codec<charts::ChartColumnSummary>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    charts::ChartColumnSummary summary;
    summary.name = reader.read<std::string>("name");
    summary.kind = reader.read<DataKind>("kind");
    summary.extent = reader.readIfPresent<std::vector<double>>("extent");
    summary.categories = reader.readIfPresent<std::vector<std::string>>("categories");
    summary.categoryCount = reader.read<int64_t>("categoryCount");
    return summary;
}

charts::ChartDataSummary Codec<charts::ChartDataSummary>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    return {reader.read<int64_t>("rowCount"), reader.read<std::vector<charts::ChartColumnSummary>>("columns")};
}

} // namespace vorn::chart
