#include "VornTrevani/FrameView/TypedCellEditing.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/FrameEdits.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/TableGrid/TypedCellEntry.h"

namespace vorn {

bool applyTypedCellEdit(DataFrame& frame, const std::string& column, const CastableType& type,
    const OptionalDatabaseValue& oldValue, const QString& text, UndoManager* undoManager)
{
    const TypedCellEdit edit = planTypedCellEdit(column, type, oldValue, text);
    switch (edit.action) {
    case TypedCellEdit::Action::replaceValues:
        replaceValues(frame, column, {*edit.mapping}, undoManager);
        return true;
    // The two-step edits are appended as they are, in one undo entry: unlike a
    // plain replacement they neither put the column first in the frame's
    // priority nor count as a values replacement.
    case TypedCellEdit::Action::castThenReplace:
        addTransforms(frame, edit.steps(), undoManager);
        return true;
    case TypedCellEdit::Action::askToCastToString: {
        const Document* document = frame.document();
        if (!document || !edit.prompt)
            return false;
        Alert alert;
        alert.style = Alert::Style::warning;
        alert.message = edit.prompt->messageText;
        alert.informativeText = edit.prompt->informativeText;
        alert.buttons = {edit.prompt->castButtonTitle, edit.prompt->cancelButtonTitle};
        if (document->services().alert(alert) != 0)
            return false;
        addTransforms(frame, castColumnToStringAndReplace(column, oldValue, text), undoManager);
        return true;
    }
    }
    return false;
}

} // namespace vorn
