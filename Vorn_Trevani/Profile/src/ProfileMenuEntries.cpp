/*
 * Adds the Profile command to the menu bar and to the tab, frame and column menus. The menu bar
 * entry works on the document and follows the state of the matching toolbar item, while the others
 * work on the frame the menu was opened for and depend on the window showing profile pages.
 * Registration stores callbacks, so enabling and opening are decided per target when a menu asks.
 */
#include "VornTrevani/Profile/ProfileMenuEntries.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/FramePageMenuEntries.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/Window/ToolbarActions.h"
#include "VornTrevani/Window/ToolbarItems.h"

#include <QCoreApplication>

namespace vorn {
namespace {

// Gives the free functions here a translation context of their own.
struct ProfileMenuTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ProfileMenu)
};

QString title() { return ProfileMenuTexts::tr("Profile..."); }

bool windowHasPage(const PageMenuTarget& target) { return targetWindowShows(target, framePageKinds::profile); }

// Opens the profile of the target's frame, which a column menu may leave to
// its host (the frame has no page then: nothing opens).
bool openProfile(const PageMenuTarget& target)
{
    return openTargetFramePage(target, [](const DataFrame& frame) { return DocumentTabBarItem::profile(frame); });
}

} // namespace

void registerProfileMenuEntries(PageMenuRegistry& menus)
{
    const QString name = QStringLiteral("Profile");

    // The toolbar's Profile... item: one selected frame, the page in this window.
    PageMenuEntry bar;
    bar.place = PageMenuPlace::menuBar;
    bar.section = PageMenuSection::frameAnalyses;
    bar.name = name;
    // The function itself is stored, not its text, so the translation is looked up when the title
    // is asked for.
    bar.title = title;
    bar.keys = {Qt::CTRL | Qt::Key_P};
    bar.enabled = [](const PageMenuTarget& target) {
        // The document is tested first because the toolbar check dereferences it.
        return target.document
            && isToolbarItemEnabled(QString::fromLatin1(ToolbarItemIdentifier::profileFrame), *target.document);
    };
    bar.open = [](const PageMenuTarget& target) {
        if (target.document)
            profileFrame(*target.document);
        return true;
    };
    menus.add(std::move(bar));

    for (const PageMenuPlace place : {PageMenuPlace::tabMenu, PageMenuPlace::frameMenu, PageMenuPlace::columnMenu}) {
        // A fresh entry per place, since each one is moved into the registry.
        PageMenuEntry entry;
        entry.place = place;
        entry.section = PageMenuSection::frameAnalyses;
        entry.name = name;
        entry.title = title;
        entry.enabled = windowHasPage;
        entry.open = openProfile;
        menus.add(std::move(entry));
    }
}

} // namespace vorn
