/*
 * Builds the three menu entries that open a frame's page and runs what they do. Registration fills
 * one entry per menu place with closures over the caller's description; the menu bar's closures
 * work on the document's target frames, the other two on the frame named by the menu target. Every
 * route ends in openTab on the window's tab manager: at once for the menu bar and the frame menu,
 * by a call posted to the main thread for the tab menu.
 */
#include "VornTrevani/DocumentActions/FramePageMenuEntries.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QPointer>

#include <optional>

namespace vorn {
namespace {

DocumentTabBarManager* tabsOf(const PageMenuTarget& target)
{
    return target.document ? tabBarManager(*target.document) : nullptr;
}

// Without a required page, tabs are enough; with one, the window must also have that page. Null
// tabs give false, so callers need no check of their own.
bool canShow(const DocumentTabBarManager* tabs, const FramePageMenuEntries& entries)
{
    return tabs && (!entries.requiredPage || tabs->hasPage(*entries.requiredPage));
}

std::shared_ptr<DataFrame> frameOf(const PageMenuTarget& target)
{
    return target.document ? std::dynamic_pointer_cast<DataFrame>(target.document->item(target.frameId)) : nullptr;
}

// The target window's tabs and the page of the target frame; none without
// either.
struct PageToOpen {
    DocumentTabBarManager* tabs = nullptr;
    DocumentTabBarItemPtr page;
};

std::optional<PageToOpen> pageToOpen(
    const PageMenuTarget& target, const std::function<DocumentTabBarItemPtr(const DataFrame&)>& page)
{
    // Both are looked up before the page function is called, so no page is built that has no tabs
    // to open in.
    DocumentTabBarManager* tabs = tabsOf(target);
    const auto frame = frameOf(target);
    if (!tabs || !frame)
        return std::nullopt;
    return PageToOpen{tabs, page(*frame)};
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

bool targetWindowShows(const PageMenuTarget& target, DocumentItemType kind)
{
    const DocumentTabBarManager* tabs = tabsOf(target);
    return tabs && tabs->hasPage(kind);
}

bool openTargetFramePage(const PageMenuTarget& target, const std::function<DocumentTabBarItemPtr(const DataFrame&)>& page)
{
    const std::optional<PageToOpen> opening = pageToOpen(target, page);
    if (!opening)
        return false;
    opening->tabs->openTab(opening->page, false);
    return true;
}

bool canShowFramePage(const Document& document, const FramePageMenuEntries& entries)
{
    // An open edit disables only the entries that ask for it. The tabs are not looked at here, so
    // an enabled entry can still get false from showFramePage.
    if (entries.unavailableDuringTimelineEdit && timelineEditFrame(document))
        return false;
    return !frameMenuTargets(document).empty();
}

bool showFramePage(Document& document, const FramePageMenuEntries& entries)
{
    // Read once, before the first tab opens: opening a tab changes the selection the targets are
    // derived from.
    const auto targets = frameMenuTargets(document);
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (targets.empty() || !canShow(tabs, entries))
        return false;
    // One tab per frame, each opened after the one before: the last ends selected.
    for (const auto& frame : targets)
        tabs->openTab(entries.page(*frame), false);
    return true;
}

void registerFramePageMenuEntries(PageMenuRegistry& menus, const FramePageMenuEntries& entries)
{
    // Captures a copy: the closures are kept in the registered entries and run after the caller's
    // reference may be gone.
    const auto windowCanShow = [entries](const PageMenuTarget& target) { return canShow(tabsOf(target), entries); };

    PageMenuEntry bar = entryAt(PageMenuPlace::menuBar, entries);
    bar.enabled = [entries](const PageMenuTarget& target) {
        return target.document && canShowFramePage(*target.document, entries);
    };
    bar.open = [entries](const PageMenuTarget& target) { return target.document && showFramePage(*target.document, entries); };
    menus.add(std::move(bar));

    // A tab's menu is only ever shown in a window with tabs: it asks only
    // for the page the entries require.
    PageMenuEntry tab = entryAt(PageMenuPlace::tabMenu, entries);
    // Without a required page the entry keeps its default enabled state.
    if (entries.requiredPage)
        tab.enabled = windowCanShow;
    tab.open = [entries](const PageMenuTarget& target) {
        // The page is built now, while the target is at hand; only opening it waits.
        const std::optional<PageToOpen> opening = pageToOpen(target, entries.page);
        if (!opening)
            return false;
        // The tab manager can be destroyed before the posted call runs; the guard is then null and
        // nothing opens.
        QPointer<DocumentTabBarManager> guard(opening->tabs);
        postToMain(opening->tabs, [guard, page = opening->page] {
            if (guard)
                guard->openTab(page, false);
        });
        // True means the opening was posted, not that the tab exists yet.
        return true;
    };
    menus.add(std::move(tab));

    PageMenuEntry frame = entryAt(PageMenuPlace::frameMenu, entries);
    frame.enabled = windowCanShow;
    frame.open = [page = entries.page](const PageMenuTarget& target) { return openTargetFramePage(target, page); };
    menus.add(std::move(frame));
}

} // namespace vorn
