#include "VornTrevani/DocumentActions/FramePageMenuEntries.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QPointer>

namespace vorn {
namespace {

DocumentTabBarManager* tabsOf(const PageMenuTarget& target)
{
    return target.document ? tabBarManager(*target.document) : nullptr;
}

bool canShow(const DocumentTabBarManager* tabs, const FramePageMenuEntries& entries)
{
    return tabs && (!entries.requiredPage || tabs->hasPage(*entries.requiredPage));
}

std::shared_ptr<DataFrame> frameOf(const PageMenuTarget& target)
{
    return target.document ? std::dynamic_pointer_cast<DataFrame>(target.document->item(target.frameId)) : nullptr;
}

PageMenuEntry entryAt(PageMenuPlace place, const FramePageMenuEntries& entries)
{
    PageMenuEntry entry;
    entry.place = place;
    entry.rank = entries.rank;
    entry.name = entries.name;
    entry.title = entries.title;
    return entry;
}

} // namespace

bool showFramePage(Document& document, const FramePageMenuEntries& entries)
{
    const auto targets = frameMenuTargets(document);
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (targets.size() != 1 || !canShow(tabs, entries))
        return false;
    tabs->openTab(entries.page(*targets.front()), false);
    return true;
}

void registerFramePageMenuEntries(PageMenuRegistry& menus, const FramePageMenuEntries& entries)
{
    const auto windowCanShow = [entries](const PageMenuTarget& target) { return canShow(tabsOf(target), entries); };

    PageMenuEntry bar = entryAt(PageMenuPlace::menuBar, entries);
    bar.enabled = [](const PageMenuTarget& target) {
        return target.document && frameMenuTargets(*target.document).size() == 1;
    };
    bar.open = [entries](const PageMenuTarget& target) { return target.document && showFramePage(*target.document, entries); };
    menus.add(std::move(bar));

    // A tab's menu is only ever shown in a window with tabs: it asks only
    // for the page the entries require.
    PageMenuEntry tab = entryAt(PageMenuPlace::tabMenu, entries);
    if (entries.requiredPage)
        tab.enabled = windowCanShow;
    tab.open = [entries](const PageMenuTarget& target) {
        DocumentTabBarManager* tabs = tabsOf(target);
        const auto frame = frameOf(target);
        if (!tabs || !frame)
            return false;
        QPointer<DocumentTabBarManager> guard(tabs);
        DocumentTabBarItemPtr page = entries.page(*frame);
        postToMain(tabs, [guard, page] {
            if (guard)
                guard->openTab(page, false);
        });
        return true;
    };
    menus.add(std::move(tab));

    PageMenuEntry frame = entryAt(PageMenuPlace::frameMenu, entries);
    frame.enabled = windowCanShow;
    frame.open = [entries](const PageMenuTarget& target) {
        DocumentTabBarManager* tabs = tabsOf(target);
        const auto item = frameOf(target);
        if (!tabs || !item)
            return false;
        tabs->openTab(entries.page(*item), false);
        return true;
    };
    menus.add(std::move(frame));
}

} // namespace vorn
