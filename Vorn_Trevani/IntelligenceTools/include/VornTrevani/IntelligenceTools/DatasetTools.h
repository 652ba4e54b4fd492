/*
 * Declares the tools as structs with no common base, matched by shape: a name, a summary, effects
 * and endsRun, a static schema(), a nested Arguments and a const run. A call's JSON goes through
 * Arguments::decode first, and run then gets the typed result. The tools that touch data share one
 * store through a shared_ptr, which has to be set before run, while the two that end a run hold no
 * store and just return text. The preview tool also holds a weak link to whoever shows the user's
 * table.
 */
#pragma once
// The dataset tools over the data store: list_datasets, get_dataset_schema,
// run_query, get_value_counts, search_dataset, run_query_with_user_preview
// and add_custom_column. Each is a plain value holding the store; the session
// passes the name and summary (the defaults are the literal ones).
//
// run_query_with_user_preview's whereClause is model text pasted into SQL:
// it is accepted only as one boolean expression over the frame's columns
// (the quick filter's clause check), then run through the store like any
// query, so the engine checks it too.
//
// Runs block on the runner's worker thread.

#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"

#include <memory>
#include <optional>
#include <string>

namespace vorn {

// Shows a query in the user's table of one data frame; returns at once.
class IntelligenceFilterPreviewing {
public:
    virtual ~IntelligenceFilterPreviewing() = default;
    // Both parameters are strings, so swapped arguments still compile: the query comes first, the
    // dataset id second.
    virtual void showUserPreview(const std::string& sql, const std::string& datasetId) = 0;
};

struct ListDatasetsTool {
    // An ordinary member, so each instance can carry its own name and summary. schema() is static
    // and can't see either, so a changed text never reaches it.
    std::string name = "list_datasets";
    std::string summary = "Lists every dataset in the document: name, row count, column count, and description. Call this "
                          "first to discover what data exists. Refer to datasets by name in other tools and in "
                          "frame_reference('<name>') SQL; IDs exist only to disambiguate duplicates.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    // Starts null and has to be filled before run. Copies of the tool share the same store and
    // keep it alive.
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        // Ignores its input, so stray fields sent with the call can't make it fail.
        static Arguments decode(const IntelligenceArguments&) { return {}; }
    };
    static IntelligenceToolSchema schema() { return {}; }
    IntelligenceToolOutput run(const Arguments&, const IntelligenceToolContext&) const;
};

struct GetDatasetSchemaTool {
    // Also feeds the summary text below, so the number promised to the model follows this
    // constant. With 100, a dataset of 250 columns takes three calls, returning 100, 100 and 50.
    static constexpr int64_t pageSize = 100;
    std::string name = "get_dataset_schema";
    std::string summary = "Gets a dataset's column schema: names, types, and descriptions. Returns up to "
        + std::to_string(pageSize) + " columns per call; pass offset to page through wider datasets.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string dataset;
        // Empty when the call leaves it out, which keeps a missing offset distinct from an
        // explicit 0. decode adds no range check of its own.
        std::optional<int64_t> offset;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            // The braces fill the fields by position, so a field added or moved above has to be
            // added or moved here too.
            return {json.requiredString("dataset"), json.optionalInteger("offset"), json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext&) const;
};

struct RunQueryTool {
    // Unlike pageSize, these two limits are not built into the summary, which only says that
    // results are capped. Changing them leaves that text as it is.
    static constexpr int64_t defaultRowLimit = 50;
    static constexpr int64_t maxRowLimit = 200;
    std::string name = "run_query";
    std::string summary = "Runs a read-only SQL query (DuckDB dialect) and returns the result plus the total row count. "
                          "Reference datasets by name: SELECT * FROM frame_reference('<dataset name>') WHERE \u2026. Joins "
                          "across datasets are allowed. Results are capped; use aggregates for totals.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string sql;
        // Stays empty when not given, and decode does not compare it with maxRowLimit, so the
        // value here is still the one the model asked for.
        std::optional<int64_t> rowLimit;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            return {json.requiredString("sql"), json.optionalInteger("rowLimit"), json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct SearchDatasetTool {
    std::string name = "search_dataset";
    std::string summary = "Finds which columns (and values) a reference points at: an ID like 'C-01123', a value fragment, or "
                          "a concept like 'revenue'. Ranks columns with evidence \u2014 literal value hits, value shape, "
                          "name/description match, semantic similarity. Use this FIRST when you don't know which column to "
                          "look at, when the dataset has many columns, or to find semantically related values when a column "
                          "has too many values to list.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string dataset;
        std::string query;
        std::optional<std::string> scope;
        // Decoded with the rest, but run does not hand it to the store, so it has no influence on
        // the search result.
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            // Order matters more here because the fields are all strings or optional strings. For
            // dataset "Sales" and query "C-01123", swapping the first two would still compile and
            // would look for a dataset called "C-01123".
            return {json.requiredString("dataset"), json.requiredString("query"), json.optionalString("scope"),
                json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const
    {
        // Dereferences store directly, so it must be set by now. A missing scope is passed on as
        // empty, leaving its meaning to the store, and the context goes along so the search
        // belongs to the current run.
        return IntelligenceToolOutput::table(
            store->searchDataset(arguments.dataset, arguments.query, arguments.scope, context));
    }
};

struct GetValueCountsTool {
    // Declared static so the summary's initializer can use it: the text reads "(up to 40)" and
    // changes with the number.
    static constexpr int64_t limit = 40;
    std::string name = "get_value_counts";
    std::string summary = "Gets a column's distinct values and their counts, most frequent first (up to " + std::to_string(limit)
        + "). Use before filtering on a text column so conditions match real values, not guesses.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string dataset;
        std::string column;
        // Absent and empty text are different values here, and the store's valueCounts takes an
        // optional pattern as well, so the difference can be kept all the way down.
        std::optional<std::string> pattern;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            return {json.requiredString("dataset"), json.requiredString("column"), json.optionalString("pattern"),
                json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

// Carries nothing but its Kind, so message() and recoveryHint() have only that to choose their
// text by and can't quote the failing query. A new Kind needs its wording considered in both.
class RunQueryWithUserPreviewError final : public IntelligenceRecoverableError {
public:
    enum class Kind { unavailable, missingQuery, noDatasetForPreview, noFocusedDataset };
    explicit RunQueryWithUserPreviewError(Kind kind)
        : m_kind(kind)
    {
    }
    [[nodiscard]] Kind kind() const noexcept { return m_kind; }
    [[nodiscard]] std::string message() const override;
    // May be empty, so a caller has to cope with a message that comes without a hint.
    [[nodiscard]] std::optional<std::string> recoveryHint() const override;

private:
    Kind m_kind;
};

struct RunQueryWithUserPreviewTool {
    std::string name = "run_query_with_user_preview";
    std::string summary = "Runs a query and shows the result in the user's own table (their live preview). Display-only FOR "
                          "YOU: it returns just a confirmation with the row count, not the data \u2014 use run_query when "
                          "you need to read results. Never add LIMIT (the user's table paginates the full result); ORDER "
                          "BY \u2026 LIMIT n belongs only when the user asked for a top/bottom n. Provide full sql \u2014 "
                          "same rules as run_query \u2014 or only whereClause to filter the focused dataset.";
    // Classed as an edit although the summary calls the tool display-only, so code that goes by
    // effects treats it like add_custom_column, not like run_query.
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;
    // A stored id, not a lookup: if the user moves to another dataset, this tool keeps the old one
    // until the member is assigned again. The chart target differs, as it finds the focused chart
    // anew for each call.
    std::optional<std::string> focusedDatasetId;
    // Weak, so the tool does not keep the previewer alive. It has to be locked for each use, and
    // the lock yields null once the previewer is gone.
    std::weak_ptr<IntelligenceFilterPreviewing> previewer;

    struct Arguments {
        // decode accepts a call with both sql and whereClause or with neither, so choosing between
        // them is left to the code that gets the Arguments.
        std::optional<std::string> sql;
        // Holds the model's raw text. normalizedWhereClause reduces "where amount > 5;" to "amount
        // > 5".
        std::optional<std::string> whereClause;
        std::optional<std::string> dataset;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            return {json.optionalString("sql"), json.optionalString("whereClause"), json.optionalString("dataset"),
                json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    // Trimmed, trailing ";" and a leading "where " dropped; empty when nothing usable remains.
    [[nodiscard]] static std::string normalizedWhereClause(const std::string& clause);
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct AddCustomColumnTool {
    std::string name = "add_custom_column";
    std::string summary = "Adds a computed column to a dataset, as an undoable change in its history. The expression is "
                          "VornSQL over the dataset's columns, e.g. \"unit_price\" * \"quantity\". Check get_advisories "
                          "afterward if the result looks wrong.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string dataset;
        // The new column's name, not the tool's. Inside Arguments it is separate from the outer
        // member of the same name.
        std::string name;
        std::string expression;
        std::optional<std::string> outputType;
        // This and atIndex are two independent ways to place the column. decode lets both through,
        // and the store's addCustomColumn has a parameter for each.
        std::optional<std::string> afterColumn;
        std::optional<int64_t> atIndex;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            // The three required strings come first, in field order. Swapping name and expression
            // would compile and put the formula where the column's name belongs.
            return {json.requiredString("dataset"), json.requiredString("name"), json.requiredString("expression"),
                json.optionalString("outputType"), json.optionalString("afterColumn"), json.optionalInteger("atIndex"),
                json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

// One change of a dataset per call, through the store's transform requests.
struct AddTransformTool {
    std::string name = "add_transform";
    std::string summary = "Applies one change to a dataset, as an undoable step in its history: rename/cast/delete/keep/"
                          "reorder columns, filter (keep matches) or remove_rows (delete matches) or sort rows, replace/"
                          "merge/nullify values, fill NULLs, clean text (trim, lowercase, uppercase, capitalize), or drop "
                          "duplicate rows. One operation per call; each field's description says which operations use it. "
                          "Check a column's real values with get_value_counts before targeting them.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string dataset;
        // Points to const, so copies of Arguments share one request that can't be changed through
        // them. applyTransform takes a reference, so the pointer must be non-null before it is
        // dereferenced.
        std::shared_ptr<const IntelligenceTransformRequest> request;
        static Arguments decode(const IntelligenceArguments& json);
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct SummaryTool {
    std::string name = "present_summary";
    std::string summary = "Presents the final answer to the user: a concise, easy-to-read summary of the result or of what "
                          "was done. Markdown is supported, including tables \u2014 prefer a small markdown table over "
                          "prose when reporting several numbers. Call this exactly once, as your final action \u2014 the "
                          "run ends here.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    // Only this tool and ShrugTool set this to true among the tools here; the others leave the run
    // going after their result.
    bool endsRun = true;

    struct Arguments {
        std::string summary;
        static Arguments decode(const IntelligenceArguments& json) { return {json.requiredString("summary")}; }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext&) const
    {
        // The "arguments." prefix is essential: the tool has its own member called summary, so
        // without it this would compile and return the tool's description instead of the answer.
        return IntelligenceToolOutput::text(arguments.summary);
    }
};

struct ShrugTool {
    std::string name = "shrug";
    std::string summary = "Call when the request cannot be satisfied by this task \u2014 no matching columns or values, or "
                          "it isn't this kind of task at all. Ends the task immediately; do not write a summary.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = true;

    struct Arguments {
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json) { return {json.optionalString("reason")}; }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext&) const
    {
        // The fallback applies only when reason is absent. A reason that is present but empty
        // counts as a value and gives empty text.
        return IntelligenceToolOutput::text(arguments.reason.value_or("The request cannot be satisfied."));
    }
};

} // namespace vorn
