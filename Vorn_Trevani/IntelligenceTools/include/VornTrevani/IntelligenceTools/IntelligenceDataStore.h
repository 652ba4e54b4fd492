#pragma once
// The dataset tools' one door to the open document: the records that cross
// it and its single error type, whose texts are what the model reads.
//
// Every operation is called from the runner's worker thread (or the main
// thread) and blocks: document reads hop to the main thread, engine work
// runs on the caller's thread over values copied on the main thread, never
// on the main thread itself. Expected failures are IntelligenceDataStoreError;
// a stopped run surfaces as IntelligenceCancellation.

#include "VornTrevani/IntelligenceTools/IntelligenceToolErrors.h"
#include "VornTrevani/IntelligenceTools/IntelligenceToolbox.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct IntelligenceTransformRequest;

struct IntelligenceDatasetSummary {
    std::string id;
    std::string name;
    std::optional<int64_t> rowCount;
    std::optional<int64_t> columnCount;
    int64_t changeCount = 0;
    std::optional<std::string> description;
    // "<name> (<id>)", as hints list datasets.
    [[nodiscard]] std::string listed() const { return name + " (" + id + ")"; }
    friend bool operator==(const IntelligenceDatasetSummary&, const IntelligenceDatasetSummary&) = default;
};

struct IntelligenceColumnInfo {
    std::string name;
    std::string type;
    std::optional<std::string> description;
    friend bool operator==(const IntelligenceColumnInfo&, const IntelligenceColumnInfo&) = default;
};

struct IntelligenceUnionSuggestion {
    std::optional<std::string> column1;
    std::optional<std::string> column2;
    std::string type;
    friend bool operator==(const IntelligenceUnionSuggestion&, const IntelligenceUnionSuggestion&) = default;
};

struct IntelligenceColumnPage {
    std::string datasetName;
    std::optional<std::string> datasetDescription;
    std::vector<IntelligenceColumnInfo> columns;
    int64_t totalColumnCount = 0;
    int64_t offset = 0;
    friend bool operator==(const IntelligenceColumnPage&, const IntelligenceColumnPage&) = default;
};

// The transform operations, in the order of the unknown-operation hint.
inline const std::vector<std::string>& intelligenceTransformOperations()
{
    static const std::vector<std::string> names = {"rename_column", "cast_column", "delete_columns", "keep_columns",
        "reorder_columns", "filter_rows", "remove_rows", "sort_rows", "replace_value", "fill_nulls", "nullify_values",
        "merge_values", "trim", "lowercase", "uppercase", "capitalize", "drop_duplicates"};
    return names;
}

class IntelligenceDataStoreError final : public IntelligenceRecoverableError {
public:
    enum class Kind {
        datasetNotFound,
        schemaUnavailable,
        columnNotFound,
        ambiguousDataset,
        advisoryNotFound,
        unresolvableAdvisory,
        stepOutOfRange,
        duplicateColumn,
        invalidColumnType,
        unknownTransformOperation,
        missingTransformArgument,
        invalidTransformArguments,
        invalidTransformValue,
        invalidColumnName,
        transformDeletionBlocked,
        invalidPattern,
        queryFailed,
        invalidQuery,
        documentUnavailable,
        missingAdvisoryDescription,
        missingFrameReference,
    };

    static IntelligenceDataStoreError datasetNotFound(std::string id, std::vector<IntelligenceDatasetSummary> available);
    static IntelligenceDataStoreError schemaUnavailable(std::string datasetName);
    static IntelligenceDataStoreError columnNotFound(std::string name, std::vector<std::string> available);
    static IntelligenceDataStoreError ambiguousDataset(std::string name, std::vector<IntelligenceDatasetSummary> candidates);
    static IntelligenceDataStoreError advisoryNotFound(std::string column, std::string typeKey, std::vector<std::string> available);
    static IntelligenceDataStoreError unresolvableAdvisory(std::string typeKey);
    static IntelligenceDataStoreError stepOutOfRange(int64_t step, int64_t maxStep);
    static IntelligenceDataStoreError duplicateColumn(std::string name);
    static IntelligenceDataStoreError invalidColumnType(std::string type);
    static IntelligenceDataStoreError unknownTransformOperation(std::string operation);
    static IntelligenceDataStoreError missingTransformArgument(std::string operation, std::string field);
    static IntelligenceDataStoreError invalidTransformArguments(std::string message);
    static IntelligenceDataStoreError invalidTransformValue(std::string value, std::string column, std::string expectedType);
    static IntelligenceDataStoreError invalidColumnName(std::string name);
    static IntelligenceDataStoreError transformDeletionBlocked(int64_t step, std::vector<std::string> impacts);
    static IntelligenceDataStoreError invalidPattern(std::string pattern);
    static IntelligenceDataStoreError queryFailed(std::string message);
    static IntelligenceDataStoreError invalidQuery(std::vector<std::string> messages);
    static IntelligenceDataStoreError documentUnavailable() { return IntelligenceDataStoreError(Kind::documentUnavailable); }
    static IntelligenceDataStoreError missingAdvisoryDescription() { return IntelligenceDataStoreError(Kind::missingAdvisoryDescription); }
    static IntelligenceDataStoreError missingFrameReference() { return IntelligenceDataStoreError(Kind::missingFrameReference); }

    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    [[nodiscard]] std::string message() const override;
    [[nodiscard]] std::optional<std::string> recoveryHint() const override;

private:
    explicit IntelligenceDataStoreError(Kind kind)
        : m_kind(kind)
    {
    }

    Kind m_kind;
    // The payload: the texts and numbers each case carries, in its order.
    std::vector<std::string> m_texts;
    std::vector<std::string> m_list;
    std::vector<IntelligenceDatasetSummary> m_datasets;
    int64_t m_step = 0;
    int64_t m_maxStep = 0;
};

// The interface the tools hold (a strong reference); one implementation
// works on the open document.
class IntelligenceDataStore {
public:
    virtual ~IntelligenceDataStore() = default;

    [[nodiscard]] virtual std::vector<IntelligenceDatasetSummary> listDatasets() = 0;
    [[nodiscard]] virtual IntelligenceColumnPage columns(const std::string& dataset, int64_t offset, int64_t limit) = 0;
    [[nodiscard]] virtual IntelligenceTable valueCounts(const std::string& dataset, const std::string& column,
        const std::optional<std::string>& pattern, int64_t limit, const IntelligenceToolContext& context) = 0;
    [[nodiscard]] virtual IntelligenceTable runQuery(const std::string& sql, int64_t rowLimit, const IntelligenceToolContext& context) = 0;
    // The text with every dataset name inside frame_reference('…') replaced by its id.
    [[nodiscard]] virtual std::string rewriteFrameReferences(const std::string& sql) = 0;
    // The id (upper-case UUID text) of the dataset a reference names.
    [[nodiscard]] virtual std::string resolveDatasetId(const std::string& dataset) = 0;
    // A confirmation sentence; the column is one undoable step.
    [[nodiscard]] virtual std::string addCustomColumn(const std::string& dataset, const std::string& name,
        const std::string& expression, const std::optional<std::string>& type, const std::optional<std::string>& afterColumn,
        std::optional<int64_t> atIndex) = 0;
    // The change history as a table (Step, Change, Detail).
    [[nodiscard]] virtual IntelligenceTable history(const std::string& dataset) = 0;
    [[nodiscard]] virtual IntelligenceTable previewAtHistoryStep(const std::string& dataset, int64_t step, int64_t rowLimit,
        const IntelligenceToolContext& context) = 0;
    // Refused (transformDeletionBlocked) when a frame that reads the dataset
    // would break; one undo otherwise.
    [[nodiscard]] virtual std::string rollback(const std::string& dataset, int64_t step, const IntelligenceToolContext& context) = 0;
    [[nodiscard]] virtual std::string deleteStep(const std::string& dataset, int64_t step, const IntelligenceToolContext& context) = 0;
    // --- The document's data-quality advisories.
    [[nodiscard]] virtual IntelligenceTable advisories(const std::optional<std::string>& dataset) = 0;
    [[nodiscard]] virtual IntelligenceTable advisoryDetails(const std::string& dataset, const std::string& column) = 0;
    // Applies the advisory centre's fix (one undo), or stores a description.
    [[nodiscard]] virtual std::string resolveAdvisory(const std::string& typeKey, const std::string& column, const std::string& dataset,
        const std::optional<std::string>& description) = 0;
    // --- Datasets made of other data: the first dataset replaced in place
    // (same id and name, history restarting; one undo), or a new dataset
    // when a name is given (one undoable insertion).
    [[nodiscard]] virtual std::vector<IntelligenceUnionSuggestion> unionSuggestions(const std::string& dataset1,
        const std::string& dataset2, const IntelligenceToolContext& context) = 0;
    [[nodiscard]] virtual std::string joinDatasets(const std::string& left, const std::string& right, const std::string& leftKey,
        const std::string& rightKey, const std::string& joinType, const std::optional<std::string>& newDatasetName) = 0;
    [[nodiscard]] virtual std::string unionDatasets(const std::string& dataset1, const std::string& dataset2,
        const std::vector<std::pair<std::string, std::string>>& columnPairs, const std::optional<std::string>& newDatasetName) = 0;
    // Model SQL saved as the dataset's source: run first, so it meets the
    // engine's one-SELECT check on the restricted database before it is kept.
    [[nodiscard]] virtual std::string applyQuery(const std::string& dataset, const std::string& sql, const IntelligenceToolContext& context) = 0;
    // The dataset's columns ranked against a short reference, with the
    // evidence for each. `scope` is "automatic" (or absent or empty),
    // "values" or "columns", in any letter case. Throws
    // IntelligenceCancellation once the run is stopped, the embedding
    // model's requests included.
    [[nodiscard]] virtual IntelligenceTable searchDataset(const std::string& dataset, const std::string& query,
        const std::optional<std::string>& scope, const IntelligenceToolContext& context) = 0;
    // Applies one transform request as one undoable change; a confirmation sentence.
    [[nodiscard]] virtual std::string applyTransform(const std::string& dataset, const IntelligenceTransformRequest& request) = 0;
};

} // namespace vorn
