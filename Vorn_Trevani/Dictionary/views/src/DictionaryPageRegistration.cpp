#include "VornTrevani/DictionaryViews/DictionaryPageRegistration.h"

#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <utility>

namespace vorn {

void registerDictionaryPage(DocumentPageRegistry& pages)
{
    // The Edit menu works on the page's own history (its descriptions'
    // edits) while the page shows.
    DocumentPageRegistry::Hooks hooks;
    hooks.undoManager = [](QWidget* page) -> ObservableUndoManager* {
        auto* view = qobject_cast<DictionaryPageView*>(page);
        return view && view->page() ? view->page()->undoManager() : nullptr;
    };
    // A page of a frame, its tab drawn with the symbol named here.
    pages.registerPage<DataFrame>({framePageKinds::dictionary, DocumentItemFamily::frame, "book.closed"},
        framePageKinds::dictionary.name(),
        [](const std::shared_ptr<DataFrame>& frame, Document&, QWidget* parent) { return new DictionaryPageView(*frame, parent); },
        std::move(hooks));
}

} // namespace vorn
