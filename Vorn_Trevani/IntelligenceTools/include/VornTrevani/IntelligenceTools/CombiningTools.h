/*
 * Makes one dataset out of others through three tools that all edit the document. Each decodes the
 * model's JSON into its own Arguments and works on a shared data store. Join and union also hold
 * the question presenter, weakly, because they may have to stop and ask; the query tool has none
 * and goes straight to the store. The two error types are recoverable: their hints tell the model
 * which call to try next.
 */
#pragma once
// join_datasets, union_datasets and apply_query_to_dataset: a dataset made
// of other data, replacing the first dataset in place by default. The join
// detects its keys and asks the user when the sampled keys overlap poorly;
// the union asks when columns found no partner.
//
// Runs block on the runner's worker thread.

#include "VornTrevani/IntelligenceTools/AskUserTool.h"
#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"

#include <memory>
#include <optional>
#include <string>

namespace vorn {

// Carries the two dataset names and builds its text on request. With "orders" and "customers" the
// message reads "No matching column names between orders and customers to join on."
class JoinToolError final : public IntelligenceRecoverableError {
public:
    JoinToolError(std::string left, std::string right)
        : m_left(std::move(left))
        , m_right(std::move(right))
    {
    }
    [[nodiscard]] std::string message() const override
    {
        return "No matching column names between " + m_left + " and " + m_right + " to join on.";
    }
    [[nodiscard]] std::optional<std::string> recoveryHint() const override
    {
        // The hint names another tool and two arguments of JoinDatasetsTool, so it has to follow
        // any renaming of them.
        return "Check both schemas with get_dataset_schema and pass leftKey and rightKey explicitly.";
    }

private:
    std::string m_left;
    std::string m_right;
};

// The union's counterpart. It has no key arguments to suggest, so its hint points to the schemas
// and to renaming columns.
class UnionToolError final : public IntelligenceRecoverableError {
public:
    UnionToolError(std::string dataset1, std::string dataset2)
        : m_dataset1(std::move(dataset1))
        , m_dataset2(std::move(dataset2))
    {
    }
    [[nodiscard]] std::string message() const override
    {
        return "No columns of " + m_dataset1 + " and " + m_dataset2 + " could be matched for a union.";
    }
    [[nodiscard]] std::optional<std::string> recoveryHint() const override
    {
        return "Compare the two schemas with get_dataset_schema \u2014 the datasets may not be stackable, or need renames first.";
    }

private:
    std::string m_dataset1;
    std::string m_dataset2;
};

struct JoinDatasetsTool {
    // Belongs to the type and not to each tool value, so all copies share the one threshold.
    static constexpr double confidentOverlap = 0.6;
    std::string name = "join_datasets";
    std::string summary = "Joins two datasets on one key pair. By default the LEFT dataset is replaced in place with the join "
                          "result (one undo); pass newDatasetName only when the user asked for a separate dataset \u2014 when "
                          "unclear which they want, ask_user first. Omit the keys to auto-detect; unless the keys are obvious "
                          "(matching names AND overlapping values), the user confirms the keys and join type on a card.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;
    // Does not keep the presenter alive. It has to be locked before each use, and an empty result
    // means that there is nobody to ask.
    std::weak_ptr<IntelligenceQuestionPresenting> presenter;

    struct Arguments {
        std::string left;
        std::string right;
        // Each key is optional on its own, so decode also lets through a call that gives just one
        // of them.
        std::optional<std::string> leftKey;
        std::optional<std::string> rightKey;
        // Still the model's own text: decode does not compare it with the four join types.
        std::optional<std::string> joinType;
        // When absent, the result replaces the left dataset; when present, it names a separate
        // one.
        std::optional<std::string> newDatasetName;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            // Seven values fill the members by position, the last five of them all optional
            // strings. A new member must be added at the same place in both lists, or the values
            // shift without a compile error.
            return {json.requiredString("left"), json.requiredString("right"), json.optionalString("leftKey"),
                json.optionalString("rightKey"), json.optionalString("joinType"), json.optionalString("newDatasetName"),
                json.optionalString("reason")};
        }
    };
    // Has to offer the same key names that decode looks up, since the model learns them from here
    // and decode finds them by text.
    static IntelligenceToolSchema schema();
    // The join type an answer names ("inner", "left", "right", "outer"), or none.
    [[nodiscard]] static std::optional<std::string> joinTypeOfAnswer(const std::string& answer);
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct UnionDatasetsTool {
    std::string name = "union_datasets";
    std::string summary = "Stacks two datasets into one using the engine's column-mapping suggestions (treat them as initial "
                          "suggestions \u2014 the result confirms what was mapped). By default dataset1 is replaced in place "
                          "(one undo); pass newDatasetName only when the user asked for a separate dataset \u2014 when "
                          "unclear, ask_user first. A clean mapping applies directly; unmatched columns pause on a card for "
                          "the user.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;
    // Weak for the same reason as in JoinDatasetsTool: a tool still held by a run must not prolong
    // the life of a closed session.
    std::weak_ptr<IntelligenceQuestionPresenting> presenter;

    struct Arguments {
        std::string dataset1;
        std::string dataset2;
        // When absent, dataset1 is replaced, so the order of the two datasets matters even though
        // both are stacked.
        std::optional<std::string> newDatasetName;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            // Both datasets are required, and there is no key or join type to give: the columns
            // are matched by the engine's suggestions.
            return {json.requiredString("dataset1"), json.requiredString("dataset2"), json.optionalString("newDatasetName"),
                json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct ApplyQueryToDatasetTool {
    std::string name = "apply_query_to_dataset";
    std::string summary = "Replaces a dataset with a VornSQL query evaluated over its CURRENT data (all existing steps folded "
                          "in) \u2014 for changes add_transform can't express: computed in-place rewrites, subqueries, "
                          "reshapes. Reference the dataset itself as frame_reference('<its name>'); other datasets may be "
                          "referenced too. The dataset keeps its identity, its history restarts from the query, and one undo "
                          "restores everything. Prefer add_transform for simple changes \u2014 its steps are individually "
                          "undoable and readable.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    // Both members are required, and unlike the other tools here this one takes no reason and no
    // name for a new dataset: the result goes back into the dataset it names.
    struct Arguments {
        std::string dataset;
        std::string sql;
        static Arguments decode(const IntelligenceArguments& json) { return {json.requiredString("dataset"), json.requiredString("sql")}; }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const
    {
        // The context goes along to the store, so the query runs with the run's own context. The
        // store's answer is returned as text, not as a table.
        return IntelligenceToolOutput::text(store->applyQuery(arguments.dataset, arguments.sql, context));
    }
};

} // namespace vorn
