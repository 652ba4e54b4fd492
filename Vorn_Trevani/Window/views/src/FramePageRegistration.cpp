/*
 * Registers how a frame item gets its page: a factory that wraps the frame in a container, and a
 * hook that names the widget inside that page which takes the focus.
 */
#include "VornTrevani/WindowViews/FramePageRegistration.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FrameViewViews/DataFrameContainer.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderView.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/WindowViews/RenameFramePrompt.h"

#include <QPointer>

#include <utility>

namespace vorn {

void registerFramePage(DocumentPageRegistry& pages)
{
    DocumentPageRegistry::Hooks hooks;
    hooks.focusWidget = [](QWidget* page) -> QWidget* {
        auto* container = qobject_cast<DataFrameContainer*>(page);
        return container ? container->dataFrameView() : nullptr;
    };
    pages.registerPage<DataFrame>(DocumentItemType::Frame, {},
        [](const std::shared_ptr<DataFrame>& frame, Document& document, QWidget* parent) {
            auto* container = new DataFrameContainer(frame, parent);
            // The rename action holds the frame's id and a guarded document pointer, not the frame
            // itself, so it does not prolong the frame's life and does nothing once the document
            // has gone.
            if (auto* view = qobject_cast<DataFrameView*>(container->dataFrameView()); view && view->header())
                view->header()->renameAction = [guard = QPointer<Document>(&document), id = frame->id()] {
                    if (guard)
                        promptRenameFrame(*guard, id);
                };
            return container;
        },
        std::move(hooks));
}

} // namespace vorn
