// The tab pages the window's tests open, registered before any test runs as
// the application registers them at start-up.

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryPageRegistration.h"
#include "VornTrevani/DictionaryViews/DictionaryPageRegistration.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/WindowViews/FramePageRegistration.h"

namespace vorn {
namespace {

[[maybe_unused]] const bool registered = [] {
    DocumentPageRegistry& pages = DocumentPageRegistry::application();
    registerFramePage(pages);
    registerChangeHistoryPage(pages);
    registerDictionaryPage(pages);
    return true;
}();

} // namespace
} // namespace vorn
