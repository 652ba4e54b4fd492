#include "VornTrevani/ChangeHistory/ChangeHistoryMenuEntries.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <QCoreApplication>
#include <QPointer>

namespace vorn {
namespace {

struct ChangeHistoryMenuTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ChangeHistoryMenu)
};

QString title() { return ChangeHistoryMenuTexts::tr("Show Change History"); }

DocumentTabBarManager* tabsOf(const PageMenuTarget& target)
{
    return target.document ? tabBarManager(*target.document) : nullptr;
}

bool windowHasPage(const PageMenuTarget& target)
{
    const DocumentTabBarManager* tabs = tabsOf(target);
    return tabs && tabs->hasPage(framePageKinds::changeHistory);
}

std::shared_ptr<DataFrame> frameOf(const PageMenuTarget& target)
{
    return target.document ? std::dynamic_pointer_cast<DataFrame>(target.document->item(target.frameId)) : nullptr;
}

} // namespace

bool showFrameChangeHistory(Document& document)
{
    const auto targets = frameMenuTargets(document);
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (targets.size() != 1 || !tabs || !tabs->hasPage(framePageKinds::changeHistory))
        return false;
    tabs->openTab(DocumentTabBarItem::changeHistory(*targets.front()), false);
    return true;
}

void registerChangeHistoryMenuEntries(PageMenuRegistry& menus)
{
    const QString name = QStringLiteral("ShowChangeHistory");
    constexpr int rank = 10; // before the dictionary

    // Enabled for one target frame; without the page, choosing it beeps.
    PageMenuEntry bar;
    bar.place = PageMenuPlace::menuBar;
    bar.rank = rank;
    bar.name = name;
    bar.title = title;
    bar.enabled = [](const PageMenuTarget& target) {
        return target.document && frameMenuTargets(*target.document).size() == 1;
    };
    bar.open = [](const PageMenuTarget& target) { return target.document && showFrameChangeHistory(*target.document); };
    menus.add(std::move(bar));

    // The tab opens once the menu has closed.
    PageMenuEntry tab;
    tab.place = PageMenuPlace::tabMenu;
    tab.rank = rank;
    tab.name = name;
    tab.title = title;
    tab.enabled = windowHasPage;
    tab.open = [](const PageMenuTarget& target) {
        DocumentTabBarManager* tabs = tabsOf(target);
        const auto frame = frameOf(target);
        if (!tabs || !frame)
            return false;
        QPointer<DocumentTabBarManager> guard(tabs);
        DocumentTabBarItemPtr page = DocumentTabBarItem::changeHistory(*frame);
        postToMain(tabs, [guard, page] {
            if (guard)
                guard->openTab(page, false);
        });
        return true;
    };
    menus.add(std::move(tab));

    PageMenuEntry frame;
    frame.place = PageMenuPlace::frameMenu;
    frame.rank = rank;
    frame.name = name;
    frame.title = title;
    frame.enabled = windowHasPage;
    frame.open = [](const PageMenuTarget& target) {
        DocumentTabBarManager* tabs = tabsOf(target);
        const auto item = frameOf(target);
        if (!tabs || !item)
            return false;
        tabs->openTab(DocumentTabBarItem::changeHistory(*item), false);
        return true;
    };
    menus.add(std::move(frame));
}

} // namespace vorn
