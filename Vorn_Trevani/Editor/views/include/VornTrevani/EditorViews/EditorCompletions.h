#pragma once
// The completions an editor host offers, built from what the frames say of
// themselves (VornEditorSchema snapshots) and from a column's value counts:
// the frames and their columns for a query, a frame's columns for an
// expression, and the distinct values of the column being compared.
//
// Pure functions of their arguments; main thread (they read snapshots).

#include "VornTrevani/Editor/VornEditorSchema.h"

#include <VornCore/Language/EditorDiagnostics.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Preview/ValueCountsColumn.h>
#include <VornEditor/Completion/CompletionEntities.h>
#include <VornEditor/Diagnostics/VornEditorDiagnostic.h>
#include <VornEditor/Pills/PillDetectors.h>

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;

// One entity per column of the schema, in its order: its name, the frame's
// name, the engine's name of its type, and its dictionary description.
[[nodiscard]] std::vector<editor::ColumnReferenceEntity> columnEntities(const Schema& schema,
    const std::string& frameName, const std::map<std::string, std::string>& columnDescriptions);

struct SchemaCompletions {
    std::vector<editor::FrameReferenceEntity> frames;
    std::vector<editor::ColumnReferenceEntity> columns;
    editor::FrameNameLookup frameNames; // frame id text → name, a later schema winning
};
// Every frame of the list (the host's own among them) and its columns;
// `columnsOf` may give the columns a frame is read with instead of its own
// (a frame the query reads through an override), none to keep its own.
[[nodiscard]] SchemaCompletions completionsFromSchemas(const VornEditorSchemaList& schemas,
    const std::function<std::optional<Schema>(const Uuid&)>& columnsOf = {});

// How a column's values are read: its type in `schema` when the column is
// there (times, times with offset, dates, timestamps; text otherwise), else
// the expected type the engine named (a date for "DATE" and "TIME…").
[[nodiscard]] editor::ColumnValueEntity::ValueType valueTypeOf(const Schema* schema, const std::string& column,
    const std::string& expectedTypeName);
// One entity per non-null value of the counts, in their order.
[[nodiscard]] std::vector<editor::ColumnValueEntity> valueEntities(const ValueCountsColumnPtr& counts,
    const std::string& column, editor::ColumnValueEntity::ValueType type);

// What an editor offers at the caret inside a literal compared with a
// column: that column (none when the caret is in no value position) and the
// distinct values of its counts, found first among `frame`'s value counts,
// then among those of `others` in order (the first match wins; its frame's
// schema tells the values' type).
struct ValueCompletions {
    std::optional<std::string> column;
    std::vector<editor::ColumnValueEntity> values;
};
[[nodiscard]] ValueCompletions valueCompletionsAt(const std::string& rawText, qsizetype rawCursor,
    const DataFrame& frame, const std::vector<std::shared_ptr<DataFrame>>& others = {});

// A finding of the engine's check, as the editor shows it (a hint is shown
// as information).
[[nodiscard]] editor::VornEditorDiagnostic editorDiagnostic(const EditorDiagnostic& diagnostic);

} // namespace vorn
