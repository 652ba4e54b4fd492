#include "VornTrevani/DictionaryViews/DictionaryPageRegistration.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

namespace vorn {

void registerDictionaryPage(DocumentPageRegistry& pages)
{
    // A page of a frame, its tab drawn with the symbol named here.
    pages.registerPage<DataFrame>({framePageKinds::dictionary, DocumentItemFamily::frame, "book.closed"},
        derivedUuidKeys::dictionary,
        [](const std::shared_ptr<DataFrame>& frame, Document&, QWidget* parent) { return new DictionaryPageView(*frame, parent); });
}

} // namespace vorn
