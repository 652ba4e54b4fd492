#include "VornTrevani/ChangeHistoryViews/ChangeHistoryPageRegistration.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

namespace vorn {

void registerChangeHistoryPage(DocumentPageRegistry& pages)
{
    // A page of a frame, its tab drawn with the symbol named here.
    pages.registerPage<DataFrame>({framePageKinds::changeHistory, DocumentItemFamily::frame, "clock"},
        derivedUuidKeys::changeHistory,
        [](const std::shared_ptr<DataFrame>& frame, Document&, QWidget* parent) { return new ChangeHistoryView(frame, parent); });
}

} // namespace vorn
