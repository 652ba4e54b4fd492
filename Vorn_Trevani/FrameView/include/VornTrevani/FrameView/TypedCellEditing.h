#pragma once
// A value typed into a cell of a frame's table becomes steps of the frame:
// a replace-values step, or a widening cast and the replacement in one undo
// entry, or, when the text is no value of the column's type, the question
// whether to cast the column to String (asked through the document's alert
// presenter).
//
// Main thread only.

#include <VornCore/Types/CastableType.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <QString>

#include <string>

namespace vorn {

class DataFrame;
class UndoManager;

// Answers whether steps were appended (false: the user declined the cast,
// or nothing could be asked).
bool applyTypedCellEdit(DataFrame& frame, const std::string& column, const CastableType& type,
    const OptionalDatabaseValue& oldValue, const QString& text, UndoManager* undoManager);

} // namespace vorn
