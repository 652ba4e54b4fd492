#include "VornTrevani/ChangeHistoryViews/ChangeHistoryPageRegistration.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"

namespace vorn {

void registerChangeHistoryPage(DocumentPageRegistry& pages)
{
    pages.registerPage<DataFrame>(DocumentItemType::ChangeHistory, derivedUuidKeys::changeHistory,
        [](const std::shared_ptr<DataFrame>& frame, Document&, QWidget* parent) { return new ChangeHistoryView(frame, parent); });
}

} // namespace vorn
