/*
 * Gives the dataset search its columns and sample values from what a data frame's state already
 * holds. Columns come from the schema, with descriptions from the frame's dictionary. Samples come
 * from the column's distribution reader if there is one, else from the Arrow preview, else from
 * the materialized preview. The two previews are scanned row by row through TextCounter, while a
 * reader already supplies values with their counts.
 */
#include "VornTrevani/Search/DataFrameSearchDataSource.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <VornTrevani/Dictionary/FrameDictionaries.h>
#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/FrameState.h>

#include <algorithm>
#include <unordered_map>

namespace vorn {

namespace {

// Bounds a preview scan by cells rather than rows, so that wide frames are scanned less deeply;
// arrowRowBudget turns it into rows.
constexpr int64_t arrowCellBudget = 200000;
constexpr int64_t arrowMinimumRows = 1000;

// Counts distinct texts in the order they are met, up to `limit` of them.
class TextCounter {
public:
    explicit TextCounter(int64_t limit)
        : m_limit(limit)
    {
    }
    // The scans test this before reading a row, so they stop once the limit-th distinct text is
    // met and later repeats go uncounted. With limit 2, the rows a, a, b, a give a twice and b
    // once.
    [[nodiscard]] bool full() const { return static_cast<int64_t>(m_samples.size()) >= m_limit; }
    void add(const std::string& text)
    {
        if (const auto found = m_index.find(text); found != m_index.end()) {
            ++m_samples[found->second].count;
            return;
        }
        // The index is taken before the push, so it is the position the new sample is about to
        // get.
        m_index.emplace(text, m_samples.size());
        m_samples.push_back({text, 1});
    }
    std::vector<DatasetSearch::SampleValue> take() { return std::move(m_samples); }

private:
    int64_t m_limit;
    std::unordered_map<std::string, size_t> m_index;
    std::vector<DatasetSearch::SampleValue> m_samples;
};

template <class Names>
std::optional<int64_t> columnIndex(const Names& names, const std::string& column)
{
    const auto found = std::find(names.begin(), names.end(), column);
    if (found == names.end())
        return std::nullopt;
    return static_cast<int64_t>(found - names.begin());
}

std::vector<DatasetSearch::SampleValue> readerSamples(const DistributionReader& reader, int64_t limit)
{
    std::vector<DatasetSearch::SampleValue> samples;
    // The limit counts rows of the reader here, not distinct texts: unreadable or null rows use it
    // up too.
    const int64_t rows = std::min(limit, reader.count());
    for (int64_t row = 0; row < rows; ++row) {
        const auto [read, value] = reader.getValueAt(row);
        if (!read || !value)
            continue; // a skipped row is not replaced by a later one
        const auto [counted, count] = reader.getCountAt(row);
        // A value whose count cannot be read still counts as one occurrence.
        samples.push_back({value->toString(), counted ? count : 1});
    }
    return samples;
}

std::vector<DatasetSearch::SampleValue> arrowPreviewSamples(ArrowPreviewData& preview, const std::string& column, int64_t limit)
{
    const auto names = preview.columnNames();
    const auto index = columnIndex(names, column);
    if (!index || limit <= 0)
        return {};
    // The budget depends on the number of columns in the whole preview, although a single column
    // is read.
    const int64_t rows = std::min(DataFrameSearchDataSource::arrowRowBudget(static_cast<int64_t>(names.size())), preview.nRows());
    TextCounter counter(limit);
    for (int64_t row = 0; row < rows && !counter.full(); ++row)
        if (const auto text = preview.stringValue(*index, row))
            counter.add(*text);
    return counter.take();
}

std::vector<DatasetSearch::SampleValue> previewSamples(const MaterializedFrame& preview, const std::string& column, int64_t limit)
{
    const auto index = columnIndex(preview.columnNames(), column);
    if (!index || limit <= 0)
        return {};
    TextCounter counter(limit);
    for (int64_t row = 0; row < preview.nRows() && !counter.full(); ++row) {
        // Rows that fail to read or hold null add nothing and do not count towards the limit.
        const auto [read, text] = preview.getStringAt(*index, row);
        if (read && text)
            counter.add(*text);
    }
    return counter.take();
}

} // namespace

// 50 columns give 200000 / 50 = 4000 rows. From 200 columns on the result stays at 1000 rows, so a
// very wide frame goes over the cell budget rather than yield too few samples.
int64_t DataFrameSearchDataSource::arrowRowBudget(int64_t columnCount)
{
    if (columnCount < 2)
        return arrowCellBudget;
    if (columnCount > arrowCellBudget / arrowMinimumRows)
        return arrowMinimumRows;
    return arrowCellBudget / columnCount;
}

std::vector<DatasetSearch::Column> DataFrameSearchDataSource::columns()
{
    const auto state = m_dataFrame->state();
    if (!state->schema)
        return {};
    const auto dictionary = readFrameDictionary(*m_dataFrame);
    std::vector<DatasetSearch::Column> columns;
    for (const SchemaItem& item : state->schema->columns) {
        DatasetSearch::Column column{item.name, item.type.stringTypeRepresentation(), std::nullopt};
        // The dictionary is optional, and so is a description within its entry; without either the
        // column is listed with no description.
        if (dictionary)
            if (const DescriptionEntry* entry = dictionary->entry(item.name); entry && entry->description)
                column.description = entry->description;
        columns.push_back(std::move(column));
    }
    return columns;
}

std::vector<DatasetSearch::SampleValue> DataFrameSearchDataSource::samples(const std::string& column, int64_t limit)
{
    const auto state = m_dataFrame->state();
    const auto& readers = state->distributions->readers;
    // A reader settles the matter even when it yields no samples: the previews are then not
    // consulted.
    if (const auto reader = readers.find(column); reader != readers.end() && reader->second)
        return readerSamples(*reader->second, limit);
    // An empty result, as for a column the Arrow preview does not have, falls through to the
    // materialized preview.
    if (state->arrowPreview)
        if (auto samples = arrowPreviewSamples(*state->arrowPreview, column, limit); !samples.empty())
            return samples;
    if (state->preview)
        return previewSamples(*state->preview, column, limit);
    return {};
}

} // namespace vorn
