/*
 * Gives a language model tools to inspect, query and edit the document's datasets: schema() tells
 * the model which arguments it may send, and run() passes them to the store and wraps the answer
 * as a table or text. Reads come back as an IntelligenceTable; edits and previews come back as a
 * sentence. The preview tool settles on SQL and a dataset id, runs the query once, and only then
 * hands both to a weakly held surface that shows them to the user. For transforms, decode() must
 * first turn the raw JSON into the shared request that run() dereferences.
 */
#include "VornTrevani/IntelligenceTools/DatasetTools.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/IntelligenceTools/IntelligenceTransformRequest.h"

#include <VornTrevani/LightningFilter/LightningFilterService.h>

#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace vorn {

namespace {

using Kind = IntelligenceToolSchema::Kind;

// Shared by the column-schema and value-count tools, so both explain the argument to the model in
// the same words.
const char* datasetSummary = "Dataset name (or ID) from list_datasets or the focused dataset context.";

// Goes through QString, so it strips what Qt counts as whitespace and not just ASCII blanks. Text
// made only of whitespace becomes empty, which the preview tool treats as not provided.
std::string trimmedText(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

// Phrased to stand in front of "rows": a total of 42 reads "42 rows match", a missing total "an
// unknown number of rows match". An absent count is therefore not mistaken for zero.
std::string rowCountText(const IntelligenceTable& table)
{
    return table.totalRowCount ? std::to_string(*table.totalRowCount) : std::string("an unknown number of");
}

} // namespace

IntelligenceToolOutput ListDatasetsTool::run(const Arguments&, const IntelligenceToolContext&) const
{
    const auto datasets = store->listDatasets();
    IntelligenceTable table;
    table.columnTitles = {"Name", "Rows", "Columns", "Changes", "Description", "ID"};
    // Unknown row or column counts become "?" so that the model can tell them from a real 0. The
    // cells must stay in the order of columnTitles.
    for (const IntelligenceDatasetSummary& dataset : datasets)
        table.rows.push_back({dataset.name, dataset.rowCount ? std::to_string(*dataset.rowCount) : "?",
            dataset.columnCount ? std::to_string(*dataset.columnCount) : "?", std::to_string(dataset.changeCount),
            dataset.description.value_or(""), dataset.id});
    table.caption = datasets.empty() ? "There are no datasets in this document."
                                     : "Changes counts everything applied since the raw sources, including inside joins, "
                                       "unions, and query sources \u2014 nonzero means get_dataset_history is worth reading.";
    // The whole list goes out at once, without paging, so the total equals the number of rows
    // added above.
    table.totalRowCount = static_cast<int64_t>(datasets.size());
    return IntelligenceToolOutput::table(std::move(table));
}

IntelligenceToolSchema GetDatasetSchemaTool::schema()
{
    // Each field gives a name, a kind, the text for the model and a flag that marks it as
    // required. offset is not required because run() falls back to the first page.
    return {{{"dataset", Kind::string(), datasetSummary, true},
        {"offset", Kind::integer(), "Zero-based column index to start from, for datasets with more columns than one page.", false},
        {"reason", Kind::string(),
            "Why you need this schema, shown to the user. MUST be in the user's language. Short, present tense, no period: "
            "\"Finding the date columns\".",
            true}}};
}

IntelligenceToolOutput GetDatasetSchemaTool::run(const Arguments& arguments, const IntelligenceToolContext&) const
{
    // A missing or negative offset starts at column 0, so -5 reads the same page as 0. No upper
    // bound is applied here: an offset past the last column goes to the store as it is.
    const IntelligenceColumnPage page = store->columns(arguments.dataset, std::max<int64_t>(0, arguments.offset.value_or(0)), pageSize);
    IntelligenceTable table;
    table.caption = page.datasetDescription ? page.datasetName + " \u2014 " + *page.datasetDescription : page.datasetName;
    table.columnTitles = {"Column", "Type", "Description"};
    for (const IntelligenceColumnInfo& column : page.columns)
        table.rows.push_back({column.name, column.type, column.description.value_or("")});
    // Taken from the page rather than from the arguments, so the table reports the start that the
    // store gives. With the total below, a reader can tell whether columns remain: offset 0 and
    // fewer rows than the total means there is more to fetch.
    table.offset = page.offset;
    table.totalRowCount = page.totalColumnCount;
    return IntelligenceToolOutput::table(std::move(table));
}

IntelligenceToolSchema RunQueryTool::schema()
{
    // The limits in the text are built from the same constants that run() uses, so changing a
    // constant keeps what the model is told in step with what happens.
    return {{{"sql", Kind::string(),
                 "DuckDB SQL, SELECT only. Reference datasets as frame_reference('<dataset name>') in FROM/JOIN clauses, "
                 "with names from list_datasets.",
                 true},
        {"rowLimit", Kind::integer(),
            "Max rows to return (default " + std::to_string(defaultRowLimit) + ", max " + std::to_string(maxRowLimit) + ").", false},
        {"reason", Kind::string(),
            "Why this query runs, shown to the user while it executes. MUST be in the user's language. Short, present "
            "tense, no period: \"Summing revenue by month\".",
            true}}};
}

IntelligenceToolOutput RunQueryTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    // A requested limit is forced into the range 1 to maxRowLimit: 0 or -3 becomes 1, and anything
    // larger than the maximum becomes the maximum, without an error. Leaving it out selects
    // defaultRowLimit.
    const int64_t limit = arguments.rowLimit ? std::clamp<int64_t>(*arguments.rowLimit, 1, maxRowLimit) : defaultRowLimit;
    return IntelligenceToolOutput::table(store->runQuery(arguments.sql, limit, context));
}

IntelligenceToolSchema SearchDatasetTool::schema()
{
    // scope is a plain string whose three words appear only in its description, unlike outputType
    // further down, which is an enumeration. The schema alone does not keep other words out.
    return {{{"dataset", Kind::string(), "Dataset name (or ID) from list_datasets or the focused dataset context.", true},
        {"query", Kind::string(),
            "The reference to resolve: an ID or code, a value fragment, a column concept, or a plain word. One term \u2014 "
            "not a sentence.",
            true},
        {"scope", Kind::string(),
            "What to search: automatic (default \u2014 values and column metadata), values (sampled values only), columns "
            "(names and descriptions only).",
            false},
        {"reason", Kind::string(),
            "Why you're searching, shown to the user. MUST be in the user's language. Short, present tense, no period: "
            "\"Finding which column holds C-01123\".",
            true}}};
}

IntelligenceToolSchema GetValueCountsTool::schema()
{
    return {{{"dataset", Kind::string(), datasetSummary, true}, {"column", Kind::string(), "The exact column name.", true},
        {"pattern", Kind::string(), "Optional case-insensitive regex to narrow the values.", false},
        {"reason", Kind::string(),
            "Why you need these values, shown to the user. MUST be in the user's language. Short, present tense, no "
            "period: \"Checking how gender is spelled\".",
            true}}};
}

IntelligenceToolOutput GetValueCountsTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    // The pattern is handed on as received, without being checked here. The limit is not part of
    // the arguments, so the model has no way to change it.
    return IntelligenceToolOutput::table(store->valueCounts(arguments.dataset, arguments.column, arguments.pattern, limit, context));
}

// Without a default case, a compiler can warn when a new Kind is not handled. The empty string at
// the end is reached only for a value that matches no case.
std::string RunQueryWithUserPreviewError::message() const
{
    switch (m_kind) {
    case Kind::unavailable:
        return "The preview surface is no longer available.";
    case Kind::missingQuery:
        return "Neither sql nor whereClause was provided.";
    case Kind::noDatasetForPreview:
        return "The sql references no dataset, so there is no table to show the result in.";
    case Kind::noFocusedDataset:
        return "whereClause needs a focused dataset, and there is none.";
    }
    return {};
}

// Pairs with message(): that one says what went wrong, this one gives the model a next step. A new
// Kind needs a case in both, otherwise it has an empty message and no hint.
std::optional<std::string> RunQueryWithUserPreviewError::recoveryHint() const
{
    switch (m_kind) {
    case Kind::unavailable:
        return "Summarize the result you would have shown instead.";
    case Kind::missingQuery:
        return "Provide sql, or whereClause for a plain filter of the focused dataset.";
    case Kind::noDatasetForPreview:
        return "Reference datasets as frame_reference('<dataset name>') in the sql, or pass dataset.";
    case Kind::noFocusedDataset:
        return "Pass dataset, or provide full sql with frame_reference('<dataset name>').";
    }
    return std::nullopt;
}

IntelligenceToolSchema RunQueryWithUserPreviewTool::schema()
{
    // sql and whereClause are both marked optional because the flag works per field and either one
    // will do. run() enforces that one of them is present and lets sql win when both are.
    return {{{"sql", Kind::string(),
                 "Full VornSQL SELECT referencing datasets as frame_reference('<dataset name>'). Use for anything beyond a "
                 "plain filter. Do NOT append LIMIT \u2014 the table shows and paginates the full result; LIMIT n only "
                 "when the user asked for exactly n rows (\"top 20\"). Provide sql or whereClause, not both.",
                 false},
        {"whereClause", Kind::string(), "Filter shortcut for the focused dataset: the WHERE clause only \u2014 no SELECT, no FROM, no semicolon.", false},
        {"dataset", Kind::string(),
            "Which dataset's table shows the result, by name. Defaults to the focused dataset, or the first dataset "
            "referenced in sql.",
            false},
        {"reason", Kind::string(),
            "Why this query, shown to the user. MUST be in the user's language. Short, present tense, no period: "
            "\"Showing 2023 orders\".",
            true}}};
}

// Reduces what the model sent to the bare condition, since run() puts its own WHERE in front. An
// empty result means that no condition was given, and run() reports it as a missing query.
std::string RunQueryWithUserPreviewTool::normalizedWhereClause(const std::string& clause)
{
    std::string text = trimmedText(clause);
    // Trimming again after each removal lets the loop reach semicolons separated by blanks: "WHERE
    // age > 3 ; ;" shrinks to "WHERE age > 3 ;" and then to "WHERE age > 3".
    while (!text.empty() && text.back() == ';') {
        text.pop_back();
        text = trimmedText(text);
    }
    // The comparison ignores case, but the cut is made on the original text, so quoted names and
    // values keep their spelling. The prefix is six ASCII bytes, which makes the byte offset valid
    // in UTF-8: "WHERE age > 3" becomes "age > 3".
    if (QString::fromStdString(text).toLower().startsWith("where "))
        text = trimmedText(text.substr(6));
    // A lone keyword has lost its trailing blank to the trimming and so does not match the prefix
    // test above. Without this check "WHERE ;" would end up as the condition "WHERE".
    if (QString::fromStdString(text).toLower() == "where")
        return {};
    return text;
}

IntelligenceToolOutput RunQueryWithUserPreviewTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    // Locking once and keeping the result holds the surface alive until run() returns, so it can't
    // disappear between the query and the preview call.
    const auto shown = previewer.lock();
    if (!shown)
        throw RunQueryWithUserPreviewError(RunQueryWithUserPreviewError::Kind::unavailable);
    // Blank sql counts as absent and falls through to whereClause. If both are filled, this branch
    // returns first and whereClause is not looked at.
    const std::string sql = trimmedText(arguments.sql.value_or(""));
    if (!sql.empty()) {
        const std::string rewritten = store->rewriteFrameReferences(sql);
        // The dataset whose table shows the result is chosen in order: the one named in the
        // arguments, then the focused one, then the first id found in the rewritten SQL.
        std::optional<std::string> id;
        if (arguments.dataset)
            id = store->resolveDatasetId(*arguments.dataset);
        else if (focusedDatasetId)
            id = focusedDatasetId;
        else {
            // Searches the rewritten text, not the model's, because this step needs ids where the
            // model writes names. The pattern is unanchored and the leftmost match wins, so with
            // two frames joined the one mentioned first is used. Being static, it is built only
            // once.
            static const QRegularExpression uuid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
            if (const auto match = uuid.match(QString::fromStdString(rewritten)); match.hasMatch())
                id = match.captured(0).toStdString();
        }
        // Thrown before the query runs, so a request with nowhere to show its result costs no
        // query.
        if (!id)
            throw RunQueryWithUserPreviewError(RunQueryWithUserPreviewError::Kind::noDatasetForPreview);
        // One row is enough, because only the total and the caption are used; the row itself is
        // not passed to the model. Running before showUserPreview() also means that a query that
        // throws leaves the user's table as it was.
        const IntelligenceTable table = store->runQuery(rewritten, 1, context);
        shown->showUserPreview(rewritten, *id);
        std::string text = "Preview applied \u2014 the user's table now shows the result (" + rowCountText(table)
            + " rows). Use run_query if you need to read the data yourself.";
        // Other captions are dropped. Only one that contains this exact wording is repeated to the
        // model, so a change to the wording where the caption is produced would silence it here.
        if (table.caption && table.caption->find("VornSQL warnings") != std::string::npos)
            text += " " + *table.caption;
        return IntelligenceToolOutput::text(text);
    }
    // Reached only when sql is blank. The clause is normalized before it is checked, so a leading
    // keyword or trailing semicolon does not count against it.
    const std::string clause = normalizedWhereClause(arguments.whereClause.value_or(""));
    if (clause.empty())
        throw RunQueryWithUserPreviewError(RunQueryWithUserPreviewError::Kind::missingQuery);
    // Model text pasted into SQL: only one expression over the frame's columns.
    if (const auto problems = LightningFilterService::clauseProblems(clause); !problems.empty())
        throw IntelligenceDataStoreError::invalidTransformArguments(
            "The whereClause is not one condition over the dataset's columns: " + problems.front());
    // There is no SQL text to search for an id here, so the choice stops at the named dataset or
    // the focused one.
    std::optional<std::string> id;
    if (arguments.dataset)
        id = store->resolveDatasetId(*arguments.dataset);
    else
        id = focusedDatasetId;
    if (!id)
        throw RunQueryWithUserPreviewError(RunQueryWithUserPreviewError::Kind::noFocusedDataset);
    // Uses the resolved id instead of the name the model typed, so a quote in a dataset's name
    // can't end the literal early. For the clause "age > 3" the text ends in "WHERE age > 3".
    const std::string built = "SELECT * FROM frame_reference('" + *id + "') WHERE " + clause;
    // Same order as in the sql branch: fetch one row for the total, and show the preview only if
    // that did not throw.
    const IntelligenceTable table = store->runQuery(built, 1, context);
    shown->showUserPreview(built, *id);
    return IntelligenceToolOutput::text("Filter applied. " + rowCountText(table) + " rows match: " + built);
}

IntelligenceToolSchema AddCustomColumnTool::schema()
{
    return {{{"dataset", Kind::string(), "Dataset name (or ID).", true},
        {"name", Kind::string(), "The new column's name. Must not already exist.", true},
        {"expression", Kind::string(), "VornSQL expression computing the value, referencing existing columns by their quoted names.", true},
        {"outputType", Kind::enumeration({"integer", "bigint", "float", "double", "string", "bool", "date", "timestamp"}),
            "The column's type. Defaults to string.", false},
        {"afterColumn", Kind::string(), "Existing column to place the new one after. Wins over atIndex. Omit both for the end.", false},
        {"atIndex", Kind::integer(),
            "0-based position for the new column: 0 = first, matching the schema's column order. Omit both placement "
            "fields for the end.",
            false},
        {"reason", Kind::string(),
            "Why this column, shown to the user. MUST be in the user's language. Short, present tense, no period: "
            "\"Computing profit per order\".",
            true}}};
}

IntelligenceToolOutput AddCustomColumnTool::run(const Arguments& arguments, const IntelligenceToolContext&) const
{
    // The optional fields go on unfilled. The string default and the precedence of afterColumn
    // over atIndex, both promised in the schema, are not applied at this point but left to the
    // store.
    return IntelligenceToolOutput::text(store->addCustomColumn(arguments.dataset, arguments.name, arguments.expression,
        arguments.outputType, arguments.afterColumn, arguments.atIndex));
}

// Only the shape of the JSON is checked here, such as required keys, strings and arrays. Whether
// the fields suit the chosen operation is not examined, so a rename without newName passes
// through.
AddTransformTool::Arguments AddTransformTool::Arguments::decode(const IntelligenceArguments& json)
{
    auto request = std::make_shared<IntelligenceTransformRequest>();
    // The request pointer stays null until the end of decode(), when the filled object is moved
    // in. An exception on the way therefore leaves no half-built Arguments with the caller.
    Arguments arguments{json.requiredString("dataset"), nullptr};
    request->operation = json.requiredString("operation");
    request->column = json.optionalString("column");
    request->columns = json.optionalStringList("columns");
    request->newName = json.optionalString("newName");
    request->type = json.optionalString("type");
    // The JSON key is "operator", a reserved word in C++, so the member has to carry a different
    // name.
    request->comparisonOperator = json.optionalString("operator");
    request->values = json.optionalStringList("values");
    request->fromValue = json.optionalString("fromValue");
    request->toValue = json.optionalString("toValue");
    request->descending = json.optionalBoolean("descending");
    // A missing or null "rules" leaves the field unset, while an empty array sets it to an empty
    // list, so the two remain distinguishable in the request.
    if (const Json* rules = json.member("rules"); rules && !rules->is_null()) {
        if (!rules->is_array())
            throw IntelligenceToolCallError::invalidArguments("Expected an array of rules for key \"rules\".");
        std::vector<FilterRulePayload> list;
        for (const Json& item : *rules) {
            const IntelligenceArguments rule(item);
            FilterRulePayload payload{rule.requiredString("column"), rule.requiredString("operator"), {}};
            // Every rule must bring an array, even an empty one. A missing key, a null or a bare
            // string ends the decoding.
            const Json* values = rule.member("values");
            if (!values || !values->is_array())
                throw IntelligenceToolCallError::invalidArguments("Expected an array of values in each rule.");
            for (const Json& value : *values) {
                // JSON null becomes nullopt, which keeps SQL NULL apart from the empty string:
                // ["x", null] turns into "x" and nullopt. Numbers and booleans are refused, so 30
                // has to arrive as "30".
                if (value.is_null())
                    payload.values.emplace_back(std::nullopt);
                else if (value.is_string())
                    payload.values.emplace_back(value.get<std::string>());
                else
                    throw IntelligenceToolCallError::invalidArguments("Expected strings or null as a rule's values.");
            }
            list.push_back(std::move(payload));
        }
        request->rules = std::move(list);
    }
    arguments.request = std::move(request);
    return arguments;
}

IntelligenceToolSchema AddTransformTool::schema()
{
    // Used for both the top-level operator and the one inside each rule, so the two forms accept
    // the same comparisons.
    const Kind comparisons = Kind::enumeration({"equals", "not_equals", "less_than", "less_than_or_equals", "greater_than",
        "greater_than_or_equals", "is_in", "is_not_in", "between", "not_between"});
    const Kind rule = Kind::object({{"column", Kind::string(), "The column to match, as named in the schema.", true},
        {"operator", comparisons, "The comparison. Rows matching the rule are kept; the rest are removed.", true},
        {"values", Kind::stringArray(),
            "The comparison operand: one value for comparisons, exactly two for between, any number for is_in. Dates are "
            "ISO-8601 (\"2024-01-31\", or \"2024-01-31 14:30:00\" with a time). Use a JSON null for SQL NULL.",
            false}});
    // The operation names come from a function rather than a list written here. The column, rules
    // and values texts do name single operations, so they need updating when that list changes.
    return {{{"dataset", Kind::string(), "Dataset name (or ID).", true},
        {"operation", Kind::enumeration(intelligenceTransformOperations()), "The change to apply.", true},
        {"column", Kind::string(),
            "The target column, exactly as named in the schema. Used by every operation except delete_columns, "
            "keep_columns, reorder_columns, sort_rows, and drop_duplicates.",
            false},
        {"columns", Kind::stringArray(),
            "Column list: the columns to delete or keep, the sort keys for sort_rows, the front-of-table order for "
            "reorder_columns (unlisted columns follow in their current order), or the duplicate-detection key for "
            "drop_duplicates (omit for whole rows).",
            false},
        {"newName", Kind::string(), "rename_column: the column's new name.", false},
        {"type", Kind::enumeration({"integer", "bigint", "float", "double", "string", "bool", "date", "timestamp"}),
            "cast_column: the type to cast to.", false},
        {"operator", comparisons, "filter_rows: the comparison. Rows matching the rule are kept; the rest are removed.", false},
        {"rules", Kind::nonEmptyArray(rule),
            "filter_rows and remove_rows: conditions on one or SEVERAL columns, combined with AND. Each rule is "
            "{\"column\", \"operator\", \"values\"}. filter_rows KEEPS the matching rows; remove_rows DELETES them "
            "(state removal conditions positively \u2014 to remove Mexico+Veracruz rows, use equals, not not_equals). A "
            "JSON null inside values means SQL NULL: equals [null] matches only NULL rows, not_equals [null] matches "
            "non-NULL rows, is_in [\"x\", null] matches x and NULLs, is_not_in [\"x\", null] excludes x and NULLs. OR "
            "conditions across COLUMNS cannot be saved as a change \u2014 show those with run_query_with_user_preview "
            "instead.",
            false},
        {"values", Kind::stringArray(),
            "Values as plain strings ('30', 'true', '2024-01-31'), matching the column's stored form. filter_rows: the "
            "comparison operand \u2014 one value for comparisons, exactly two for between, any number for is_in. "
            "merge_values/nullify_values: the affected values. trim/lowercase/uppercase/capitalize: optional subset to "
            "touch (omit for the whole column). This field cannot carry NULL \u2014 to filter on NULL, use the rules "
            "argument with a JSON null value.",
            false},
        {"fromValue", Kind::string(), "replace_value: the existing value to replace. To replace NULLs use fill_nulls instead.", false},
        {"toValue", Kind::string(),
            "The resulting value, for replace_value, merge_values, and fill_nulls. To produce NULLs use nullify_values instead.", false},
        {"descending", Kind::boolean(), "sort_rows: largest or latest first. Defaults to false.", false},
        {"reason", Kind::string(),
            "Why this change, shown to the user. MUST be in the user's language. Short, present tense, no period: "
            "\"Renaming the revenue column\".",
            true}}};
}

IntelligenceToolOutput AddTransformTool::run(const Arguments& arguments, const IntelligenceToolContext&) const
{
    // Dereferences the pointer without a check, so the arguments must come from decode(), which
    // sets it on every successful return.
    return IntelligenceToolOutput::text(store->applyTransform(arguments.dataset, *arguments.request));
}

IntelligenceToolSchema SummaryTool::schema()
{
    return {{{"summary", Kind::string(), "The final summary shown to the user. Concise markdown; lead with the answer.", true}}};
}

IntelligenceToolSchema ShrugTool::schema()
{
    // The reason is optional here, while the dataset tools above that ask for one require it.
    return {{{"reason", Kind::string(), "Why the request cannot be satisfied. One short sentence, for logging.", false}}};
}

} // namespace vorn
