#include "VornTrevani/ChangeHistoryViews/ChangeHistoryPageRegistration.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <utility>

namespace vorn {

namespace {

ChangeHistoryEditor* editorOf(QWidget* page)
{
    auto* view = qobject_cast<ChangeHistoryView*>(page);
    return view ? &view->editor() : nullptr;
}

} // namespace

void registerChangeHistoryPage(DocumentPageRegistry& pages)
{
    // The page's editor keeps its own history; an open timeline edit or
    // conflict is work the page has not applied, and the frame menus act on
    // the edit's working frame while it is open.
    DocumentPageRegistry::Hooks hooks;
    hooks.undoManager = [](QWidget* page) -> ObservableUndoManager* {
        ChangeHistoryEditor* editor = editorOf(page);
        return editor ? ObservableUndoManager::forScope(editor) : nullptr;
    };
    hooks.hasUnsavedEdits = [](QWidget* page) {
        const ChangeHistoryEditor* editor = editorOf(page);
        return editor && editor->hasUnsavedEdits();
    };
    hooks.workingFrame = [](QWidget* page) -> DataFramePtr {
        const ChangeHistoryEditor* editor = editorOf(page);
        return editor ? editor->timelineEditFrame() : nullptr;
    };
    // A page of a frame, its tab drawn with the symbol named here.
    pages.registerPage<DataFrame>({framePageKinds::changeHistory, DocumentItemFamily::frame, "clock"},
        framePageKinds::changeHistory.name(),
        [](const std::shared_ptr<DataFrame>& frame, Document&, QWidget* parent) { return new ChangeHistoryView(frame, parent); },
        std::move(hooks));
}

} // namespace vorn
