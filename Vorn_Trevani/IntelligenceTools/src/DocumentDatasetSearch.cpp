#include "VornTrevani/IntelligenceTools/DocumentIntelligenceDataStore.h"

#include "MainThreadCall.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Search/DataFrameSearchDataSource.h>
#include <VornTrevani/Search/SentenceEmbedding.h>

#include <QElapsedTimer>
#include <QString>

#include <map>
#include <mutex>

namespace vorn {

namespace {

constexpr int64_t sampleLimit = 1500;
constexpr qint64 sliceMilliseconds = 8;

// The columns and samples of one frame, copied on the main thread so the
// ranking never touches the frame.
class SearchSnapshot final : public DatasetSearchDataSource {
public:
    std::vector<DatasetSearch::Column> snapshotColumns;
    std::map<std::string, std::vector<DatasetSearch::SampleValue>> samplesByColumn;

    std::vector<DatasetSearch::Column> columns() override { return snapshotColumns; }
    std::vector<DatasetSearch::SampleValue> samples(const std::string& column, int64_t limit) override
    {
        const auto found = samplesByColumn.find(column);
        if (found == samplesByColumn.end())
            return {};
        const auto count = std::min<size_t>(found->second.size(), static_cast<size_t>(std::max<int64_t>(0, limit)));
        return {found->second.begin(), found->second.begin() + static_cast<std::ptrdiff_t>(count)};
    }
};

// Searches rank one at a time: the shared embedding's cache has no lock of
// its own, and two rankings would only compete for the same cores.
std::mutex& searchSerial()
{
    static std::mutex mutex;
    return mutex;
}

std::string joined(const std::vector<std::string>& parts, const char* separator)
{
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i ? separator : "") + parts[i];
    return text;
}

} // namespace

DatasetSearch::Scope DocumentIntelligenceDataStore::searchScope(const std::optional<std::string>& scope)
{
    if (!scope)
        return DatasetSearch::Scope::automatic;
    const std::string word = QString::fromStdString(*scope).toLower().toStdString();
    if (word.empty() || word == "automatic")
        return DatasetSearch::Scope::automatic;
    if (word == "values")
        return DatasetSearch::Scope::values;
    if (word == "columns")
        return DatasetSearch::Scope::columns;
    throw IntelligenceDataStoreError::invalidTransformArguments(
        "\"" + *scope + "\" is not a search scope. Use automatic, values, or columns.");
}

IntelligenceTable DocumentIntelligenceDataStore::searchTable(
    const DatasetSearch::Result& result, const std::string& query, const std::string& datasetName)
{
    IntelligenceTable table;
    table.columnTitles = {"Column", "Type", "Evidence", "Matching values"};
    table.totalRowCount = static_cast<int64_t>(result.matches.size());
    if (result.matches.empty()) {
        table.caption = "No columns in " + datasetName + " matched \"" + query + "\" (searched "
            + std::to_string(result.searchedColumnCount)
            + "). Try different wording, scope=columns for name-only search, or get_value_counts on a likely column.";
        return table;
    }
    table.caption = "Columns in " + datasetName + " ranked against \"" + query
        + "\", best first \u2014 the evidence says why each matched. Counts come from sampled data.";
    for (const DatasetSearch::Match& match : result.matches) {
        std::vector<std::string> evidence;
        for (const auto& item : match.evidence)
            evidence.push_back(item.explanation());
        std::vector<std::string> values;
        for (const auto& value : match.values)
            values.push_back(value.text + " (\u00d7" + std::to_string(value.count) + ")");
        table.rows.push_back({match.column.name, match.column.typeName, joined(evidence, "; "), joined(values, ", ")});
    }
    return table;
}

IntelligenceTable DocumentIntelligenceDataStore::searchDataset(const std::string& dataset, const std::string& query,
    const std::optional<std::string>& scope, const IntelligenceToolContext& context)
{
    DatasetSearch::Request request;
    request.query = query;
    request.scope = searchScope(scope);
    request.maximumMatches = 8;
    request.maximumValuesPerMatch = 5;
    request.sampleLimit = sampleLimit;

    // The frame is read on the main thread, a slice of columns at a time, so
    // the event loop runs between slices however wide the frame is.
    auto snapshot = std::make_shared<SearchSnapshot>();
    std::shared_ptr<DataFrameSearchDataSource> source;
    const std::string name = onMainThread([&] {
        const auto frame = resolveDataset(dataset);
        source = std::make_shared<DataFrameSearchDataSource>(frame);
        snapshot->snapshotColumns = source->columns();
        return summary(*frame).name;
    });
    const size_t columnCount = request.scope == DatasetSearch::Scope::columns ? 0 : snapshot->snapshotColumns.size();
    for (size_t next = 0; next < columnCount;) {
        if (context.isCancelled()) {
            onMainThread([&] { source.reset(); });
            context.checkCancelled();
        }
        onMainThread([&] {
            QElapsedTimer slice;
            slice.start();
            do {
                const std::string& column = snapshot->snapshotColumns[next].name;
                snapshot->samplesByColumn[column] = source->samples(column, sampleLimit);
            } while (++next < columnCount && slice.elapsed() < sliceMilliseconds);
        });
    }
    // The frame is let go where it lives.
    onMainThread([&] { source.reset(); });

    const std::lock_guard serial(searchSerial());
    // The run's stop reaches the embedding model's requests, so a stopped
    // search neither waits for them nor holds the lock for the next one.
    const auto embedding = std::make_shared<StoppableSentenceEmbedding>(SentenceEmbedding::shared(), context.stop);
    const DatasetSearch search(snapshot, embedding, request);
    auto result = search.run();
    context.checkCancelled();
    return searchTable(std::move(result), query, name);
}

} // namespace vorn
