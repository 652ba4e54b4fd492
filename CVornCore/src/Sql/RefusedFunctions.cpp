/*
 * Refuses queries that call certain DuckDB functions or read certain views, by looking them up in
 * the tree DuckDB's parser makes of the query. refuseSideEffectCalls gets the tree, refusedCalls
 * walks it against the three lists below, and the earliest match in the query's text becomes the
 * EngineFailure. A query with no match gets its tree back, so the caller need not parse it again.
 * The lists are constants that live as long as the program, so the spans and pointers handed out
 * to their entries stay valid.
 */
#include "RefusedFunctions.h"

#include "LanguageDatabase.h"

#include "CVornCore/Sql/EngineFailure.h"

#include "Support/AsciiCase.h"

#include <algorithm>
#include <array>
#include <limits>

namespace cvorn {

namespace {

// The reasons are the ends of sentences: refusalText puts them after "cannot be called here: ", so
// a new one should start with "it" and take no full stop.
constexpr std::string_view logReason = "it turns the engine's log on or off, or reads or writes it";
constexpr std::string_view stateReason = "it writes or reports the engine's own storage and state";
constexpr std::string_view secretReason = "it reads the engine's stored secrets";
constexpr std::string_view configurationReason = "it reads the engine's configuration, which names the machine's folders";
constexpr std::string_view rewrittenQueryReason
    = "it reads the query as the engine rewrote it, which names the machine's files and the engine's own settings";
constexpr std::string_view textReason = "it runs SQL given as text, which cannot be checked before it runs";
constexpr std::string_view tableNameReason = "it reads a table named by text, which cannot be checked before it runs";
constexpr std::string_view memoryReason = "it reads the engine's memory at addresses it is given";

// Functions called in a FROM clause. Names in all three lists must be in lower case, because
// findName lowers the query's name but not the entry's.
constexpr std::array tableFunctions = {
    RefusedName{"enable_logging", logReason},
    RefusedName{"disable_logging", logReason},
    RefusedName{"truncate_duckdb_logs", logReason},
    RefusedName{"duckdb_logs", logReason},
    RefusedName{"duckdb_logs_parsed", logReason},
    RefusedName{"duckdb_log_contexts", logReason},
    RefusedName{"checkpoint", stateReason},
    RefusedName{"force_checkpoint", stateReason},
    RefusedName{"pragma_database_size", stateReason},
    RefusedName{"pragma_storage_info", stateReason},
    RefusedName{"pragma_metadata_info", stateReason},
    RefusedName{"duckdb_databases", stateReason},
    RefusedName{"duckdb_approx_database_count", stateReason},
    RefusedName{"duckdb_connection_count", stateReason},
    RefusedName{"duckdb_temporary_files", stateReason},
    RefusedName{"duckdb_memory", stateReason},
    RefusedName{"duckdb_external_file_cache", stateReason},
    RefusedName{"duckdb_prepared_statements", stateReason},
    RefusedName{"duckdb_secrets", secretReason},
    RefusedName{"duckdb_secret_types", secretReason},
    RefusedName{"which_secret", secretReason},
    RefusedName{"duckdb_settings", configurationReason},
    RefusedName{"duckdb_extensions", configurationReason},
    RefusedName{"query", textReason},
    RefusedName{"json_execute_serialized_sql", textReason},
    RefusedName{"query_table", tableNameReason},
    RefusedName{"histogram", tableNameReason},
    RefusedName{"histogram_values", tableNameReason},
    RefusedName{"arrow_scan", memoryReason},
    RefusedName{"arrow_scan_dumb", memoryReason},
};

// Functions called within expressions. No name here is also a table function above, so one call is
// not noted twice when the walk looks at it under both lists.
constexpr std::array scalarFunctions = {
    RefusedName{"write_log", logReason},
    // A macro over pragma_database_size.
    RefusedName{"get_block_size", stateReason},
    RefusedName{"current_setting", configurationReason},
    // The text the engine runs: the frames' sources with their full paths,
    // and the row budget's token.
    RefusedName{"current_query", rewrittenQueryReason},
    // Binds the statement in its text, and with it the table functions
    // that statement calls.
    RefusedName{"json_serialize_plan", textReason},
};

// Views read by name, without parentheses. duckdb_logs and duckdb_databases are in the table
// function list too, since each form has its own kind of node in the tree and is looked up in its
// own list only.
constexpr std::array views = {
    RefusedName{"duckdb_logs", logReason},
    RefusedName{"duckdb_databases", stateReason},
    RefusedName{"pragma_database_list", stateReason},
    RefusedName{"pg_prepared_statements", stateReason},
    RefusedName{"pg_settings", configurationReason},
};

// The text of the member `key` of `node`; empty when it is missing or is
// not a text ("type" is a text in a node, an object in a value).
std::string_view textMember(const nlohmann::json& node, const char* key)
{
    // On a node that is not an object, find gives end, so this answers with an empty text instead
    // of throwing. The view points into the node's own string and is valid only while the tree
    // lives unchanged.
    const auto value = node.find(key);
    return value != node.end() && value->is_string() ? std::string_view(value->get_ref<const std::string&>()) : std::string_view();
}

// Compares without regard to ASCII case, so DuckDB_Settings finds duckdb_settings. A missing name
// is looked up as an empty text, which matches no entry.
const RefusedName* findName(std::span<const RefusedName> names, const nlohmann::json& node, const char* key)
{
    const std::string name = ascii::lowered(textMember(node, key));
    const auto found = std::find_if(names.begin(), names.end(), [&](const RefusedName& each) { return each.name == name; });
    return found == names.end() ? nullptr : &*found;
}

// The node's offset in the query's text, or nothing when the member is missing, is not an unsigned
// number or is the largest one.
std::optional<size_t> positionOf(const nlohmann::json& node)
{
    const auto location = node.find("query_location");
    // DuckDB writes the largest number for a node the text does not hold.
    if (location == node.end() || !location->is_number_unsigned()
        || location->get<uint64_t>() >= std::numeric_limits<uint64_t>::max())
        return std::nullopt;
    return static_cast<size_t>(location->get<uint64_t>());
}

} // namespace

std::span<const RefusedName> refusedTableFunctions() noexcept { return tableFunctions; }

std::span<const RefusedName> refusedScalarFunctions() noexcept { return scalarFunctions; }

std::span<const RefusedName> refusedViews() noexcept { return views; }

// Collects the refused names of the whole tree, subqueries included, since every object and array
// is walked whatever its kind. A name used twice is listed twice, each with its own position.
std::vector<RefusedCall> refusedCalls(const nlohmann::json& tree)
{
    std::vector<RefusedCall> calls;
    const auto note = [&](const RefusedName* refused, const nlohmann::json& node) {
        if (refused)
            calls.push_back({std::string(refused->name), refused->reason, positionOf(node)});
    };
    // A tree as deep as DuckDB's parser nests expressions: walked with a
    // stack of its own, not the thread's.
    std::vector<const nlohmann::json*> pending = {&tree};
    while (!pending.empty()) {
        // The reference is to the node in the tree, not to the stack's slot, so it survives the
        // pop here and the pushes below.
        const nlohmann::json& node = *pending.back();
        pending.pop_back();
        if (node.is_object()) {
            const std::string_view type = textMember(node, "type");
            if (type == "TABLE_FUNCTION") {
                // The name and position of a table function are in its inner "function" object,
                // not in the node itself.
                if (const auto function = node.find("function"); function != node.end() && function->is_object())
                    note(findName(tableFunctions, *function, "function_name"), *function);
            } else if (type == "BASE_TABLE") {
                // Only the table's name is compared, so pg_settings is found with or without a
                // schema before it.
                note(findName(views, node, "table_name"), node);
            }
            // Checked apart from "type", because an expression's node names its kind in "class".
            if (textMember(node, "class") == "FUNCTION")
                note(findName(scalarFunctions, node, "function_name"), node);
        }
        if (node.is_structured())
            for (const nlohmann::json& child : node)
                pending.push_back(&child);
    }
    // The stack takes the last child first, so calls are found out of the text's order. Those
    // without a position count as the largest and go last: 40, none, 7 becomes 7, 40, none.
    std::stable_sort(calls.begin(), calls.end(), [](const RefusedCall& a, const RefusedCall& b) {
        return a.position.value_or(std::numeric_limits<size_t>::max()) < b.position.value_or(std::numeric_limits<size_t>::max());
    });
    return calls;
}

std::string refusalText(const RefusedCall& call)
{
    return call.name + " cannot be called here: " + std::string(call.reason);
}

// Returns the parsed tree when nothing in it is refused, and throws EngineFailure otherwise.
// `refusedAt` may be null; it is written only for a refused call, so after a syntax error or a
// success it keeps the value the caller gave it.
nlohmann::json refuseSideEffectCalls(const std::string& sql, const DuckConnection& connection, std::optional<size_t>* refusedAt)
{
    nlohmann::json tree;
    try {
        tree = language::serializedParse(connection, sql);
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::querySyntaxError, std::string("The query cannot be checked: ") + error.what());
    }
    // Anything but an explicit false counts as a failed parse, a missing member included, so a
    // tree of unexpected shape is refused and not walked as if it held no calls.
    if (const auto error = tree.find("error"); error == tree.end() || *error != false) {
        const std::string_view message = textMember(tree, "error_message");
        throw EngineFailure(errorcode::querySyntaxError,
            "The query cannot be checked: " + std::string(message.empty() ? "DuckDB cannot read it" : message));
    }
    const std::vector<RefusedCall> calls = refusedCalls(tree);
    if (calls.empty())
        return tree;
    // refusedCalls has sorted them, so this is the one that comes first in the query. It may still
    // have no position, when none of them has one.
    const RefusedCall& first = calls.front();
    if (refusedAt)
        *refusedAt = first.position;
    // The name and the reason are also passed apart from the message, so that a caller need not
    // take them out of its text.
    throw EngineFailure(errorcode::queryRefusedFunction, refusalText(first),
        {{"function", first.name}, {"reason", std::string(first.reason)}});
}

} // namespace cvorn
