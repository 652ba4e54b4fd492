/*
 * Translates what frames know about themselves into the editor's completion entities. Schema
 * snapshots give frames and columns; value counts give the literals offered while a column is
 * being compared, typed by the schema of the frame they were found in. Missing data shortens the
 * offer and is not treated as an error. The last function converts diagnostics in the same spirit,
 * from the core's types to the editor's.
 */
#include "VornTrevani/EditorViews/EditorCompletions.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Language/VornColumnExpression.h>

#include <QString>

#include <algorithm>

namespace vorn {

namespace {

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

std::vector<editor::ColumnReferenceEntity> columnEntities(const Schema& schema, const std::string& frameName,
    const std::map<std::string, std::string>& columnDescriptions)
{
    std::vector<editor::ColumnReferenceEntity> columns;
    columns.reserve(schema.columns.size());
    for (const SchemaItem& column : schema.columns) {
        // Descriptions are matched by column name; a column without an entry is still offered,
        // with no description.
        const auto description = columnDescriptions.find(column.name);
        columns.emplace_back(qt(column.name), qt(frameName), qt(column.type.stringTypeRepresentation()),
            description == columnDescriptions.end() ? std::nullopt : std::optional<QString>(qt(description->second)));
    }
    return columns;
}

SchemaCompletions completionsFromSchemas(const VornEditorSchemaList& schemas,
    const std::function<std::optional<Schema>(const Uuid&)>& columnsOf)
{
    SchemaCompletions completions;
    for (const VornEditorSchema& schema : schemas) {
        const QString id = QString::fromStdString(schema.id.toString());
        // The frame is added before its columns are looked at, so a frame whose schema is not
        // known yet can still be completed by name.
        completions.frames.emplace_back(qt(schema.name), id,
            schema.frameDescription ? std::optional<QString>(qt(*schema.frameDescription)) : std::nullopt);
        completions.frameNames.insert(id, qt(schema.name));
        // An empty function counts as no override, and so does one that returns nothing for this
        // frame. With an override the descriptions still come from the snapshot, so they appear on
        // those columns whose names match.
        std::optional<Schema> columns = columnsOf ? columnsOf(schema.id) : std::nullopt;
        if (!columns)
            columns = schema.schema;
        if (!columns)
            continue;
        for (editor::ColumnReferenceEntity& column : columnEntities(*columns, schema.name, schema.columnDescriptions))
            completions.columns.push_back(std::move(column));
    }
    return completions;
}

// The schema has the last word when it contains the column: an integer column gives string even if
// the expected type says "DATE". The expected type counts only without a schema or when the column
// is not in it.
editor::ColumnValueEntity::ValueType valueTypeOf(const Schema* schema, const std::string& column,
    const std::string& expectedTypeName)
{
    using ValueType = editor::ColumnValueEntity::ValueType;
    if (schema) {
        const auto found = std::find_if(schema->columns.begin(), schema->columns.end(),
            [&](const SchemaItem& item) { return item.name == column; });
        if (found != schema->columns.end()) {
            switch (found->type.id) {
            case CastableTypeId::Time: return ValueType::time;
            case CastableTypeId::TimeTZ: return ValueType::timeWithOffset;
            case CastableTypeId::Date: return ValueType::date;
            case CastableTypeId::Timestamp:
            case CastableTypeId::TimestampS:
            case CastableTypeId::TimestampMS:
            case CastableTypeId::TimestampNS:
            case CastableTypeId::TimestampTZ: return ValueType::timestamp;
            default: return ValueType::string;
            }
        }
    }
    // Upper-casing makes the comparison independent of case: "date" and "timestamp_s" both give
    // date, "VARCHAR" gives string. Unlike the schema branch, this one does not tell times from
    // dates.
    const QString expected = qt(expectedTypeName).toUpper();
    return expected == u"DATE" || expected.startsWith(u"TIMESTAMP") || expected.startsWith(u"TIME") ? ValueType::date
                                                                                                     : ValueType::string;
}

std::vector<editor::ColumnValueEntity> valueEntities(const ValueCountsColumnPtr& counts, const std::string& column,
    editor::ColumnValueEntity::ValueType type)
{
    std::vector<editor::ColumnValueEntity> values;
    if (!counts)
        return values;
    // No filter, no sort: the column's own order of value counts.
    const DistributionReader reader(counts);
    for (int64_t row = 0; row < reader.count(); ++row) {
        const auto [present, value] = reader.getValueAt(row);
        // Null is a row of the counts too, but it has no literal to insert, so it is passed over.
        if (!present || !value)
            continue;
        const auto [hasCount, count] = reader.getCountAt(row);
        // A value without a count is still offered; only its number is left out.
        values.emplace_back(qt(value->toString()), qt(column), hasCount ? std::optional<qint64>(count) : std::nullopt, type);
    }
    return values;
}

ValueCompletions valueCompletionsAt(const std::string& rawText, qsizetype rawCursor, const DataFrame& frame,
    const std::vector<std::shared_ptr<DataFrame>>& others)
{
    const FrameStatePtr own = frame.state();
    // The caret is analysed against the host frame's own schema, so without one nothing is
    // offered, even if another frame has counts for the column.
    if (!own->schema)
        return {};
    const ValueCompletionContext context = VornColumnExpression::analyzeValueContext(rawText, rawCursor, *own->schema);
    // An empty result, with no column set, tells the caller that the caret is not in a value
    // position.
    if (!context.isInValuePosition || context.targetColumn.empty())
        return {};
    ValueCompletions found;
    found.column = context.targetColumn;
    // Reports whether the candidate has counts for the target column, and fills in the values when
    // it does. It returns true on a name match even if the counts hold no usable value, which ends
    // the search there.
    const auto lookIn = [&](const DataFrame& candidate) {
        const FrameStatePtr state = candidate.state();
        // This is a reference into the state, so the local state pointer has to stay in scope
        // until the values have been read.
        const auto& columns = state->distributions->columns;
        if (!columns)
            return false;
        const auto match = std::find_if(columns->begin(), columns->end(),
            [&](const ValueCountsColumnPtr& counts) { return counts && counts->name() == context.targetColumn; });
        if (match == columns->end())
            return false;
        // Uses the candidate's schema, not the host's, because the values are the candidate's; the
        // engine's expected type steps in when that schema is absent or lacks the column.
        const auto type = valueTypeOf(state->schema.get(), context.targetColumn, context.expectedTypeName);
        found.values = valueEntities(*match, context.targetColumn, type);
        return true;
    };
    if (lookIn(frame))
        return found;
    for (const std::shared_ptr<DataFrame>& other : others) {
        // Null entries are skipped, and so is the host frame if the list contains it, since it was
        // searched first.
        if (other && other.get() != &frame && lookIn(*other))
            return found;
    }
    // No frame had counts: the column is known but its values are empty, which differs from the
    // empty results returned above.
    return found;
}

editor::VornEditorDiagnostic editorDiagnostic(const EditorDiagnostic& diagnostic)
{
    using Severity = editor::DiagnosticSeverity;
    Severity severity = Severity::info;
    switch (diagnostic.severity()) {
    case DiagnosticSeverity::error: severity = Severity::error; break;
    case DiagnosticSeverity::warning: severity = Severity::warning; break;
    case DiagnosticSeverity::info:
    case DiagnosticSeverity::hint: severity = Severity::info; break;
    }
    const DiagnosticRange& range = diagnostic.range();
    // The core's range has a lower and an upper bound, the editor's a start and a length: 4 to 9
    // becomes start 4, length 5.
    return {{range.lower, range.upper - range.lower}, severity, qt(diagnostic.message()), std::nullopt};
}

} // namespace vorn
