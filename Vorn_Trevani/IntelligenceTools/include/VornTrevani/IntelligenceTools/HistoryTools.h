/*
 * Each tool here is a plain value that pairs the texts shown to the model with a shared data
 * store. A call passes through two stages: `decode` turns the model's JSON into an `Arguments`
 * struct, then `run` works from that struct and the call's context. The tools keep no history of
 * their own, so step numbers mean something only against the dataset's current history in the
 * store. The inline `run` methods hand the request to the store and wrap its answer as a table or
 * text. The query tool also has to rewrite the SQL, which is what `pin` and its error type serve.
 */
#pragma once
// The change-history tools over the data store: get_dataset_history,
// get_dataset_preview_at_point_in_history, run_query_at_history_point,
// rollback_to_step and delete_transform. Rollback and deletion are one undo each and are refused,
// changing nothing, when a frame that reads the dataset would break.
//
// Runs block on the runner's worker thread.

#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"

#include <memory>
#include <optional>
#include <string>

namespace vorn {

// The arguments of the tools that take a dataset and a step.
struct DatasetStepArguments {
    std::string dataset;
    // How the step is read depends on the tool. With steps 0 to 5, rolling back to 3 keeps 3 and
    // removes 4 and 5, while deleting 3 removes that one step and re-applies 4 and 5.
    int64_t step = 0;
    // Absent when the model gave none. Rollback and deletion share this struct, but their `run`
    // passes on just the dataset and the step.
    std::optional<int64_t> rowLimit;
    std::optional<std::string> reason;
    static DatasetStepArguments decode(const IntelligenceArguments& json);
};

struct GetDatasetHistoryTool {
    std::string name = "get_dataset_history";
    std::string summary = "Lists a dataset's change history: numbered steps, oldest first, with what each change did. Step 0 "
                          "is the raw source. Use the numbers with get_dataset_preview_at_point_in_history.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    // A strong reference, so the store outlives a `run` that is blocked on it. It must be set
    // before `run`, which dereferences it without a check.
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string dataset;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            // A missing dataset throws here, before `run` is reached. The values must stay in the
            // order in which the fields are declared.
            return {json.requiredString("dataset"), json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext&) const
    {
        // `history` takes no context, so this call has no stop signal to pass on. An error from
        // the store leaves through here unchanged.
        return IntelligenceToolOutput::table(store->history(arguments.dataset));
    }
};

struct GetHistoryPreviewTool {
    static constexpr int64_t defaultRowLimit = 20;
    static constexpr int64_t maxRowLimit = 200;
    std::string name = "get_dataset_preview_at_point_in_history";
    std::string summary = "Shows the dataset as it was after a given history step (0 = raw source, numbers from "
                          "get_dataset_history). Investigation only \u2014 the user's table does not change.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    using Arguments = DatasetStepArguments;
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

// A query whose references to one dataset are pinned to one of its history
// steps; references to other datasets see their current data.
struct RunQueryAtHistoryPointTool {
    static constexpr int64_t defaultRowLimit = 50;
    static constexpr int64_t maxRowLimit = 200;
    std::string name = "run_query_at_history_point";
    std::string summary = "Runs a read-only query against a dataset as it was at a history step (0 = raw source, numbers "
                          "from get_dataset_history). Write the sql referencing the dataset normally \u2014 "
                          "frame_reference('<dataset name>') \u2014 and it is pinned to the step. Steps count the dataset's "
                          "own changes; changes inside joined or queried source frames belong to those datasets' own "
                          "histories.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string dataset;
        int64_t step = 0;
        // Written without any step suffix; the step travels separately and is added by `pin`.
        std::string sql;
        std::optional<int64_t> rowLimit;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json);
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;

    // `sql` with each frame_reference('…') naming `dataset` or `datasetId`
    // (case-insensitively) suffixed with "@<step>", and how many were.
    struct Pinned {
        std::string sql;
        // Zero means the SQL never names the dataset, so no part of it would be tied to the step.
        // A query that names the pinned dataset twice and another dataset once gives 2.
        int replacements = 0;
    };
    // Works on the texts alone and looks nothing up, so the caller must supply the id alongside
    // the name.
    static Pinned pin(const std::string& sql, const std::string& dataset, const std::string& datasetId, int64_t step);
};

// The sql of run_query_at_history_point never names the dataset it pins.
class RunQueryAtHistoryPointError final : public IntelligenceRecoverableError {
public:
    static RunQueryAtHistoryPointError datasetNotReferenced(std::string dataset)
    {
        return RunQueryAtHistoryPointError(std::move(dataset));
    }
    // The reference is valid only as long as the error object lives.
    [[nodiscard]] const std::string& dataset() const noexcept { return m_dataset; }
    [[nodiscard]] std::string message() const override;
    [[nodiscard]] std::optional<std::string> recoveryHint() const override;

private:
    // Private, so outside code builds this error through `datasetNotReferenced`.
    explicit RunQueryAtHistoryPointError(std::string dataset)
        : m_dataset(std::move(dataset))
    {
    }
    std::string m_dataset;
};

struct RollbackToStepTool {
    std::string name = "rollback_to_step";
    std::string summary = "Rolls a dataset back to a history step, removing every change after it in one undoable action. "
                          "Step numbers come from get_dataset_history; 0 means the raw source. Use it to unwind changes you "
                          "made that turned out wrong.";
    // Unlike the history, preview and query tools, this one changes the document and must be
    // declared as doing so.
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    using Arguments = DatasetStepArguments;
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const
    {
        // A refused rollback throws from the store, so a text output is built only after it has
        // succeeded.
        return IntelligenceToolOutput::text(store->rollback(arguments.dataset, arguments.step, context));
    }
};

struct DeleteTransformTool {
    std::string name = "delete_transform";
    std::string summary = "Deletes one step from a dataset's change history; later steps re-apply on top, and the deletion is "
                          "undoable. Step numbers come from get_dataset_history (step 0, the raw source, can't be deleted). "
                          "Fails with details when a later step depends on the deleted one \u2014 then delete the dependents "
                          "first or use rollback_to_step.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    using Arguments = DatasetStepArguments;
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const
    {
        // The step is passed on unchecked: refusing step 0, a number out of range or a step that
        // others depend on is left to the store.
        return IntelligenceToolOutput::text(store->deleteStep(arguments.dataset, arguments.step, context));
    }
};

} // namespace vorn
