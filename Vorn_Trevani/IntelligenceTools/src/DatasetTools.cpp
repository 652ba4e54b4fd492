#include "VornTrevani/IntelligenceTools/DatasetTools.h"

#include <VornTrevani/LightningFilter/LightningFilterService.h>

#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace vorn {

namespace {

using Kind = IntelligenceToolSchema::Kind;

const char* datasetSummary = "Dataset name (or ID) from list_datasets or the focused dataset context.";

std::string trimmedText(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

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
    for (const IntelligenceDatasetSummary& dataset : datasets)
        table.rows.push_back({dataset.name, dataset.rowCount ? std::to_string(*dataset.rowCount) : "?",
            dataset.columnCount ? std::to_string(*dataset.columnCount) : "?", std::to_string(dataset.changeCount),
            dataset.description.value_or(""), dataset.id});
    table.caption = datasets.empty() ? "There are no datasets in this document."
                                     : "Changes counts everything applied since the raw sources, including inside joins, "
                                       "unions, and query sources \u2014 nonzero means get_dataset_history is worth reading.";
    table.totalRowCount = static_cast<int64_t>(datasets.size());
    return IntelligenceToolOutput::table(std::move(table));
}

IntelligenceToolSchema GetDatasetSchemaTool::schema()
{
    return {{{"dataset", Kind::string(), datasetSummary, true},
        {"offset", Kind::integer(), "Zero-based column index to start from, for datasets with more columns than one page.", false},
        {"reason", Kind::string(),
            "Why you need this schema, shown to the user. MUST be in the user's language. Short, present tense, no period: "
            "\"Finding the date columns\".",
            true}}};
}

IntelligenceToolOutput GetDatasetSchemaTool::run(const Arguments& arguments, const IntelligenceToolContext&) const
{
    const IntelligenceColumnPage page = store->columns(arguments.dataset, std::max<int64_t>(0, arguments.offset.value_or(0)), pageSize);
    IntelligenceTable table;
    table.caption = page.datasetDescription ? page.datasetName + " \u2014 " + *page.datasetDescription : page.datasetName;
    table.columnTitles = {"Column", "Type", "Description"};
    for (const IntelligenceColumnInfo& column : page.columns)
        table.rows.push_back({column.name, column.type, column.description.value_or("")});
    table.offset = page.offset;
    table.totalRowCount = page.totalColumnCount;
    return IntelligenceToolOutput::table(std::move(table));
}

IntelligenceToolSchema RunQueryTool::schema()
{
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
    const int64_t limit = arguments.rowLimit ? std::clamp<int64_t>(*arguments.rowLimit, 1, maxRowLimit) : defaultRowLimit;
    return IntelligenceToolOutput::table(store->runQuery(arguments.sql, limit, context));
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
    return IntelligenceToolOutput::table(store->valueCounts(arguments.dataset, arguments.column, arguments.pattern, limit, context));
}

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

std::string RunQueryWithUserPreviewTool::normalizedWhereClause(const std::string& clause)
{
    std::string text = trimmedText(clause);
    while (!text.empty() && text.back() == ';') {
        text.pop_back();
        text = trimmedText(text);
    }
    if (QString::fromStdString(text).toLower().startsWith("where "))
        text = trimmedText(text.substr(6));
    if (QString::fromStdString(text).toLower() == "where")
        return {};
    return text;
}

IntelligenceToolOutput RunQueryWithUserPreviewTool::run(const Arguments& arguments, const IntelligenceToolContext& context) const
{
    const auto shown = previewer.lock();
    if (!shown)
        throw RunQueryWithUserPreviewError(RunQueryWithUserPreviewError::Kind::unavailable);
    const std::string sql = trimmedText(arguments.sql.value_or(""));
    if (!sql.empty()) {
        const std::string rewritten = store->rewriteFrameReferences(sql);
        std::optional<std::string> id;
        if (arguments.dataset)
            id = store->resolveDatasetId(*arguments.dataset);
        else if (focusedDatasetId)
            id = focusedDatasetId;
        else {
            static const QRegularExpression uuid("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}");
            if (const auto match = uuid.match(QString::fromStdString(rewritten)); match.hasMatch())
                id = match.captured(0).toStdString();
        }
        if (!id)
            throw RunQueryWithUserPreviewError(RunQueryWithUserPreviewError::Kind::noDatasetForPreview);
        const IntelligenceTable table = store->runQuery(rewritten, 1, context);
        shown->showUserPreview(rewritten, *id);
        std::string text = "Preview applied \u2014 the user's table now shows the result (" + rowCountText(table)
            + " rows). Use run_query if you need to read the data yourself.";
        if (table.caption && table.caption->find("VornSQL warnings") != std::string::npos)
            text += " " + *table.caption;
        return IntelligenceToolOutput::text(text);
    }
    const std::string clause = normalizedWhereClause(arguments.whereClause.value_or(""));
    if (clause.empty())
        throw RunQueryWithUserPreviewError(RunQueryWithUserPreviewError::Kind::missingQuery);
    // Model text pasted into SQL: only one expression over the frame's columns.
    if (const auto problems = LightningFilterService::clauseProblems(clause); !problems.empty())
        throw IntelligenceDataStoreError::invalidTransformArguments(
            "The whereClause is not one condition over the dataset's columns: " + problems.front());
    std::optional<std::string> id;
    if (arguments.dataset)
        id = store->resolveDatasetId(*arguments.dataset);
    else
        id = focusedDatasetId;
    if (!id)
        throw RunQueryWithUserPreviewError(RunQueryWithUserPreviewError::Kind::noFocusedDataset);
    const std::string built = "SELECT * FROM frame_reference('" + *id + "') WHERE " + clause;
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
    return IntelligenceToolOutput::text(store->addCustomColumn(arguments.dataset, arguments.name, arguments.expression,
        arguments.outputType, arguments.afterColumn, arguments.atIndex));
}

IntelligenceToolSchema SummaryTool::schema()
{
    return {{{"summary", Kind::string(), "The final summary shown to the user. Concise markdown; lead with the answer.", true}}};
}

IntelligenceToolSchema ShrugTool::schema()
{
    return {{{"reason", Kind::string(), "Why the request cannot be satisfied. One short sentence, for logging.", false}}};
}

} // namespace vorn
