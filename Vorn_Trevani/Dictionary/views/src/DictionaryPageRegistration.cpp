#include "VornTrevani/DictionaryViews/DictionaryPageRegistration.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"

namespace vorn {

void registerDictionaryPage(DocumentPageRegistry& pages)
{
    pages.registerPage<DataFrame>(DocumentItemType::Dictionary, derivedUuidKeys::dictionary,
        [](const std::shared_ptr<DataFrame>& frame, Document&, QWidget* parent) { return new DictionaryPageView(*frame, parent); });
}

} // namespace vorn
