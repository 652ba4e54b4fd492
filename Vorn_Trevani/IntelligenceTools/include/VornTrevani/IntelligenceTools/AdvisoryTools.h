/*
 * Turns the model's JSON arguments into calls on a shared data store, and the store's answers into
 * tool output. Each tool's decode checks and names the arguments, and its run passes them on
 * without further checks, so whatever the store throws reaches the caller. The two reading tools
 * return tables; the resolving one edits the document and returns text. The store must be set
 * before run, which dereferences it directly.
 */
#pragma once
// The advisory tools over the data store: get_advisories,
// get_advisory_details_for_column and resolve_column_advisory (the advisory
// centre's fix as one undoable step, or a description the model wrote).
//
// Runs block on the runner's worker thread.

#include "VornTrevani/IntelligenceTools/IntelligenceDataStore.h"

#include <memory>
#include <optional>
#include <string>

namespace vorn {

struct GetAdvisoriesTool {
    std::string name = "get_advisories";
    std::string summary = "Lists open data-quality advisories: trailing whitespace, potential nulls, cast suggestions, errors, "
                          "and missing descriptions. Filter by dataset name, or omit for the whole document. Resolvable rows "
                          "can be fixed with resolve_column_advisory.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    // Shared ownership: the store lives at least as long as any copy of the tool.
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::optional<std::string> dataset;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            // The values fill the members by position. Both are optional strings, so swapping them
            // would still compile.
            return {json.optionalString("dataset"), json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext&) const
    {
        // An absent dataset is passed on as nullopt, which stands for the whole document.
        return IntelligenceToolOutput::table(store->advisories(arguments.dataset));
    }
};

struct GetAdvisoryDetailsTool {
    std::string name = "get_advisory_details_for_column";
    std::string summary = "Gets every advisory on one column with its detail, offered fix, and the affected values and counts. "
                          "Check before resolving, so you know what the fix will touch.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string dataset;
        std::string column;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            // A missing dataset or column is dealt with here, so run can take both as present.
            return {json.requiredString("dataset"), json.requiredString("column"), json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext&) const
    {
        return IntelligenceToolOutput::table(store->advisoryDetails(arguments.dataset, arguments.column));
    }
};

struct ResolveColumnAdvisoryTool {
    // The summary of GetAdvisoriesTool sends the model here by this name, so the two strings have
    // to change together.
    std::string name = "resolve_column_advisory";
    std::string summary = "Fixes one advisory on one column. The fix is applied as a normal, undoable change in the dataset's "
                          "history. For missing_descriptions, provide the description text \u2014 one clear sentence about "
                          "what the column contains.";
    // The one tool of the three that declares an edit; the other two are readOnly.
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceDataStore> store;

    struct Arguments {
        std::string dataset;
        std::string column;
        std::string advisoryType;
        // Needed for missing_descriptions alone, so decode accepts its absence for every type and
        // leaves the matter to the store.
        std::optional<std::string> description;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            return {json.requiredString("dataset"), json.requiredString("column"), json.requiredString("advisoryType"),
                json.optionalString("description"), json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext&) const
    {
        // The store takes type, column, dataset, which is not the order of Arguments. All three
        // are strings, so the compiler would not notice a swap.
        return IntelligenceToolOutput::text(
            store->resolveAdvisory(arguments.advisoryType, arguments.column, arguments.dataset, arguments.description));
    }
};

} // namespace vorn
