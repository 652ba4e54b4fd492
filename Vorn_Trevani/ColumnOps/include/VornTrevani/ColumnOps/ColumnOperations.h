#pragma once
// The changes a user (or the assistant) makes to a frame's columns and rows.
// Each operation records the frame's columns of interest (so the next
// distribution work starts with them), builds its steps and appends them with
// addTransforms (one undoable change per call), then sends its analytics
// event through the document's services. None of them checks that the named
// columns exist: a step naming a missing column fails in the computation,
// which reports it.
//
// Operations over several columns build one step per column and append them
// in one call (one undo entry); callers that want one entry per column call
// once per column.
//
// Main thread only. `undoManager` may be null (no undo).

#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Transforms/DropDuplicatesKeepOption.h>
#include <VornCore/Transforms/FrameSortDescriptor.h>
#include <VornCore/Transforms/ReplaceValuesMap.h>
#include <VornCore/Transforms/ValueRange.h>
#include <VornCore/Types/CastableType.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class UndoManager;
struct SplitColumnExpression;

void dropDuplicates(DataFrame& frame, const std::vector<std::string>& columns, DropDuplicatesKeepOption keep,
    UndoManager* undoManager);
void deleteColumns(DataFrame& frame, const std::vector<std::string>& columns, UndoManager* undoManager);
// One step that puts the frame's columns in the order of `columns` (every
// column of the frame, in its new order); the columns lead the next
// distribution work.
void reorderColumns(DataFrame& frame, const std::vector<std::string>& columns, UndoManager* undoManager);
// One step that keeps exactly `columns`, in their order; they lead the next
// distribution work.
void keepColumns(DataFrame& frame, const std::vector<std::string>& columns, UndoManager* undoManager);
void nullifyValues(DataFrame& frame, const std::string& column, const std::vector<AnyDatabaseValue>& values,
    UndoManager* undoManager);
void nullifyRange(DataFrame& frame, const std::string& column, const ValueRange& range, UndoManager* undoManager);
void applyFilterRules(DataFrame& frame, const std::vector<FilterRule>& rules, UndoManager* undoManager);
void replaceValues(DataFrame& frame, const std::string& column, const std::vector<ReplaceValuesMap>& mappings,
    UndoManager* undoManager);
void castColumns(DataFrame& frame, const std::vector<std::string>& columns, const CastableType& type,
    UndoManager* undoManager);
// An empty `values` list means every value of the column.
void trimValues(DataFrame& frame, const std::vector<std::string>& columns, const std::vector<std::string>& values,
    UndoManager* undoManager);
void uppercaseValues(DataFrame& frame, const std::vector<std::string>& columns, const std::vector<std::string>& values,
    UndoManager* undoManager);
void lowercaseValues(DataFrame& frame, const std::vector<std::string>& columns, const std::vector<std::string>& values,
    UndoManager* undoManager);
void capitalizeValues(DataFrame& frame, const std::string& column, const std::vector<std::string>& values,
    UndoManager* undoManager);
// A trailing sort step is rewritten in place (same id, only the new
// descriptors); otherwise a sort step is appended.
void addSort(DataFrame& frame, const std::vector<FrameSortDescriptor>& descriptors, UndoManager* undoManager);
// One custom-column step per item, with the undo manager of the frame's
// document (no undo without a document).
void splitColumn(DataFrame& frame, const std::vector<SplitColumnExpression>& items);

// One copy per named schema column ("Copy of X", then "Copy of X (2)", … so
// no name is taken twice), placed after its column and of its type, as one
// undoable change named "Duplicate Columns". Each copy reads its column
// through a quoted reference, so any name copies that column. Names the
// schema lacks add nothing. Answers false (nothing done) before the frame
// has a schema.
bool duplicateColumns(DataFrame& frame, const std::vector<std::string>& names, UndoManager* undoManager);
[[nodiscard]] std::string duplicateColumnName(const std::string& column, const std::vector<std::string>& taken);

// Why a rename is refused, as the alert's message; none when it is allowed.
// Names are compared as the engine binds them: ASCII letters without regard
// to case, except that a column may change the case of its own name.
[[nodiscard]] std::optional<QString> renameRefusal(const DataFrame& frame, const std::string& oldName,
    const std::string& newName);
// The same check against the columns a rename step reads (`columns`, the
// schema before it): a name taken there as the engine binds it, an empty
// name, one with a line break, or a reserved word is refused. Every place
// that lets a user name a renamed column asks this one check.
[[nodiscard]] std::optional<QString> columnNameRefusal(const std::vector<std::string>& columns,
    const std::string& oldName, const std::string& newName);
// Renames after the checks above; a refusal is shown as a critical alert with
// "OK" and leaves the frame unchanged. Renaming to the same name does nothing.
// Answers whether a step was appended or the name was already the same.
bool renameColumn(DataFrame& frame, const std::string& oldName, const std::string& newName,
    UndoManager* undoManager);

} // namespace vorn
