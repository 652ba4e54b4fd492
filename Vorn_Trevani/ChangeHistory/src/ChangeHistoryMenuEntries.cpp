#include "VornTrevani/ChangeHistory/ChangeHistoryMenuEntries.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/DocumentActions/FramePageMenuEntries.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <QCoreApplication>

namespace vorn {
namespace {

struct ChangeHistoryMenuTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ChangeHistoryMenu)
};

// Without the page in the window, the menu bar's entry beeps and the others
// are disabled.
FramePageMenuEntries entries()
{
    FramePageMenuEntries entries;
    entries.name = QStringLiteral("ShowChangeHistory");
    entries.rank = 10; // before the dictionary
    entries.title = [] { return ChangeHistoryMenuTexts::tr("Show Change History"); };
    entries.page = [](const DataFrame& frame) { return DocumentTabBarItem::changeHistory(frame); };
    entries.requiredPage = framePageKinds::changeHistory;
    // The open edit is the change history's work in progress.
    entries.unavailableDuringTimelineEdit = true;
    return entries;
}

} // namespace

bool showFrameChangeHistory(Document& document)
{
    return showFramePage(document, entries());
}

void registerChangeHistoryMenuEntries(PageMenuRegistry& menus)
{
    registerFramePageMenuEntries(menus, entries());
}

} // namespace vorn
