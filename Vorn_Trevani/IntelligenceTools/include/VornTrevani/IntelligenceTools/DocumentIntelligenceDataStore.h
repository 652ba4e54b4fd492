#pragma once
// The data store over one open project document: its data frames are the
// assistant's datasets.
//
// Model text is outside input. SQL reaches the engine only as the query of
// a user-query source, which the engine admits only as exactly one SELECT
// and runs on its restricted database (no file but the frames' own, no
// network, no settings change). Expressions are checked as one expression
// over the frame's columns before any step exists. Patterns are ICU with a
// time limit.
//
// Threads: document reads and edits run on the main thread (a call from a
// worker blocks until the main thread has run them); engine work (queries,
// value counts) runs on the calling worker over values copied on the main
// thread, so the main thread only copies state. Queries are time-limited
// and interrupted by the run's Stop. Every query the model wrote runs in a
// process of its own (QuerySandbox), killed at its time limit or Stop and
// held to the document's assistant memory limit. A frame it reads from a
// remote service, whose credentials only this process holds, is first
// copied here into a Parquet file by the assistant's engine (the frame's own
// pipeline, no model SQL), within a row and a byte budget and the query's
// time limit; the query's process reads the copy.

#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"

#include <VornTrevani/QuerySandbox/QuerySandbox.h>
#include <VornTrevani/Search/DatasetSearch.h>

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/AnyFlowSource.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class DataFrame;
class Document;

// A reference found in SQL text: frame_reference ( '<text>' ), any letter
// case, white space allowed around the quoted text.
struct FrameReferenceMatch {
    size_t textBegin = 0; // the quoted text's first byte
    size_t textEnd = 0;   // one past its last byte
    std::string text;
};
[[nodiscard]] std::vector<FrameReferenceMatch> findFrameReferences(const std::string& sql);

// Told, on the main thread, of every frame a tool is about to change, so the
// run can hold back the frame's full recomputation until it ends.
class DocumentIntelligenceDataStoreDelegate {
public:
    virtual ~DocumentIntelligenceDataStoreDelegate() = default;
    virtual void holdAutoRefresh(const Uuid& frameId) = 0;
};

class DocumentIntelligenceDataStore final : public IntelligenceDataStore {
public:
    static constexpr int valueCountLimit = 50000;
    static constexpr int maxCellLength = AssistantQueryAnswer::maxCellLength;
    static constexpr std::chrono::milliseconds patternTimeLimit{2000};

    // What one query may copy of each frame it reads from a remote service.
    struct RemoteCopyBudget {
        int64_t rows = 1000000;
        uint64_t bytes = uint64_t(256) << 20;
    };

    explicit DocumentIntelligenceDataStore(Document* document, std::chrono::milliseconds queryTimeLimit = std::chrono::seconds(20));

    std::vector<IntelligenceDatasetSummary> listDatasets() override;
    IntelligenceColumnPage columns(const std::string& dataset, int64_t offset, int64_t limit) override;
    IntelligenceTable valueCounts(const std::string& dataset, const std::string& column, const std::optional<std::string>& pattern,
        int64_t limit, const IntelligenceToolContext& context) override;
    IntelligenceTable runQuery(const std::string& sql, int64_t rowLimit, const IntelligenceToolContext& context) override;
    std::string rewriteFrameReferences(const std::string& sql) override;
    std::string resolveDatasetId(const std::string& dataset) override;
    std::string addCustomColumn(const std::string& dataset, const std::string& name, const std::string& expression,
        const std::optional<std::string>& type, const std::optional<std::string>& afterColumn, std::optional<int64_t> atIndex) override;
    std::string applyTransform(const std::string& dataset, const IntelligenceTransformRequest& request) override;
    IntelligenceTable history(const std::string& dataset) override;
    IntelligenceTable advisories(const std::optional<std::string>& dataset) override;
    IntelligenceTable advisoryDetails(const std::string& dataset, const std::string& column) override;
    std::string resolveAdvisory(const std::string& typeKey, const std::string& column, const std::string& dataset,
        const std::optional<std::string>& description) override;
    std::vector<IntelligenceUnionSuggestion> unionSuggestions(const std::string& dataset1, const std::string& dataset2,
        const IntelligenceToolContext& context) override;
    std::string joinDatasets(const std::string& left, const std::string& right, const std::string& leftKey, const std::string& rightKey,
        const std::string& joinType, const std::optional<std::string>& newDatasetName) override;
    std::string unionDatasets(const std::string& dataset1, const std::string& dataset2,
        const std::vector<std::pair<std::string, std::string>>& columnPairs, const std::optional<std::string>& newDatasetName) override;
    std::string applyQuery(const std::string& dataset, const std::string& sql, const IntelligenceToolContext& context) override;
    IntelligenceTable previewAtHistoryStep(const std::string& dataset, int64_t step, int64_t rowLimit,
        const IntelligenceToolContext& context) override;
    std::string rollback(const std::string& dataset, int64_t step, const IntelligenceToolContext& context) override;
    // Snapshots the frame on the main thread, then ranks on the calling
    // worker, one search at a time in the process.
    IntelligenceTable searchDataset(const std::string& dataset, const std::string& query, const std::optional<std::string>& scope,
        const IntelligenceToolContext& context) override;
    std::string deleteStep(const std::string& dataset, int64_t step, const IntelligenceToolContext& context) override;

    // --- Main thread.
    void setDelegate(std::weak_ptr<DocumentIntelligenceDataStoreDelegate> delegate) { m_delegate = std::move(delegate); }
    // Before the first query.
    void setRemoteCopyBudget(RemoteCopyBudget budget) { m_remoteCopyBudget = budget; }
    // The document the store reads and edits (null once it is gone).
    [[nodiscard]] Document* document() const;
    [[nodiscard]] std::vector<std::shared_ptr<DataFrame>> dataFrames() const;
    [[nodiscard]] IntelligenceDatasetSummary summary(const DataFrame& frame) const;
    [[nodiscard]] static int64_t changeCount(const FlowDataFrame& frame, std::set<Uuid>& visited);
    [[nodiscard]] std::shared_ptr<DataFrame> resolveDataset(const std::string& reference) const;

    // --- Pure.
    // "Sales@3" → ("Sales", 3); none unless the text after the last "@" is
    // a plain decimal number and both parts are non-empty.
    [[nodiscard]] static std::optional<std::pair<std::string, int64_t>> splitHistoryStep(const std::string& reference);
    // The search scope a tool argument names; invalidTransformArguments for
    // any other word (surrounding spaces are not trimmed).
    [[nodiscard]] static DatasetSearch::Scope searchScope(const std::optional<std::string>& scope);
    [[nodiscard]] static IntelligenceTable searchTable(
        const DatasetSearch::Result& result, const std::string& query, const std::string& datasetName);
    // The text of one value in a value-count table.
    [[nodiscard]] static std::string valueCountText(const OptionalDatabaseValue& value);

private:
    struct PreparedQuery;
    [[nodiscard]] PreparedQuery prepareQuery(const std::string& sql) const;
    // Pins name@step references to a past state of their dataset: each
    // becomes the id of a copy of the dataset's first steps, added to
    // `pinned`. Throws stepOutOfRange for a step past the dataset's last.
    [[nodiscard]] std::string pinHistorySteps(const std::string& sql, std::vector<FlowDataFramePtr>& pinned) const;
    // Copies the rows of the remote frames the query reads before `deadline`;
    // throws queryFailed for a frame past the budget, ranTooLong, Stop.
    void copyRemoteRows(const PreparedQuery& prepared, std::chrono::steady_clock::time_point deadline,
        const IntelligenceToolContext& context) const;
    // Rewrites names to ids in place; `pinnedIds` pass through.
    [[nodiscard]] std::string rewriteNames(const std::string& sql) const;

    // What removing steps [first, last) of the dataset would break in it
    // and in every frame that reads it, as impact lines; problems the
    // pipelines already have are left out. Engine work runs on the caller.
    [[nodiscard]] std::vector<std::string> removalImpacts(const std::string& datasetId, int64_t first, int64_t last,
        bool ownStepsCount, const IntelligenceToolContext& context) const;

    // Installs a built source: a new dataset named `newDatasetName`, or the
    // target's flow replaced in place. Main thread.
    [[nodiscard]] std::string createOrReplaceDataset(const AnyFlowSource& source, DataFrame& target,
        const std::optional<std::string>& newDatasetName, const std::string& change) const;

    // Before an edit of `frame`: the delegate holds its recomputation.
    void noteEdit(const DataFrame& frame) const;

    QPointer<Document> m_document;
    std::chrono::milliseconds m_queryTimeLimit;
    RemoteCopyBudget m_remoteCopyBudget;
    QuerySandbox m_sandbox;
    std::weak_ptr<DocumentIntelligenceDataStoreDelegate> m_delegate;
};

} // namespace vorn
