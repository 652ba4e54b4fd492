/*
 * Adds the profile page to the registry of document pages, so that a data frame's profile tab is
 * filled by a ProfilePageView over that frame and its document's ProfileController.
 */
#include "VornTrevani/ProfileViews/ProfilePageRegistration.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/ProfileViews/ProfilePageView.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

namespace vorn {

void registerProfilePage(DocumentPageRegistry& pages)
{
    // A page of a frame, its tab drawn with the symbol named here.
    pages.registerPage<DataFrame>({framePageKinds::profile, DocumentItemFamily::frame, "chart.bar.doc.horizontal"},
        framePageKinds::profile.name(),
        [](const std::shared_ptr<DataFrame>& frame, Document& document, QWidget* parent) -> QWidget* {
            ProfileController* controller = profileController(document);
            // The view holds on to a real controller, so a document without one gets no page.
            return controller ? new ProfilePageView(frame, *controller, parent) : nullptr;
        });
}

} // namespace vorn
