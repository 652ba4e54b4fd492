#pragma once
// The work a tab page does apart from the document: its own undo history,
// edits it has not applied yet (closing would lose them), and a working frame
// the frame menus act on while it shows. Each is optional.
//
// The document's window hands the document the work of the page its body
// shows, and keeps handing that of a page it left while the page holds
// unsaved edits (Document::setShownPageWork, setHeldPageWork); the document
// holds the page weakly, so a page that goes away simply stops counting.
//
// Main thread only.

#include "VornTrevani/Document/DocumentFwd.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace vorn {

class ObservableUndoManager;

struct PageWork {
    QPointer<QObject> page;
    std::function<ObservableUndoManager*()> undoManager;
    std::function<bool()> hasUnsavedEdits;
    std::function<DataFramePtr()> workingFrame;

    [[nodiscard]] bool holdsUnsavedEdits() const { return page && hasUnsavedEdits && hasUnsavedEdits(); }
};

} // namespace vorn
