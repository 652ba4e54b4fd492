#pragma once
// The menu entries that open a page, registered by the feature that owns the
// page beside the page itself (DocumentPageRegistry): the menus that show
// them — the menu bar, a tab's menu, a frame's context menu, a column's
// menu — read them here and name no feature's page.
//
// A menu keeps places for them: the place says which menu, the section which
// of its groups (the pages of a frame such as its change history and
// dictionary, or its analyses such as its profile). The menu decides where a
// section stands among its own entries and draws the separators around it;
// within a section the entries stand in the order of their rank, then of
// their registration. An entry brings its title (translated when the menu is
// built), its keys, whether it is enabled and what it opens.
//
// An entry registered again for the same place under the same name replaces
// the earlier one, so registering twice (the application, then a test) is
// harmless. The application registers every entry once at start-up with
// application(), before any window. Main thread only.

#include "VornTrevani/Document/DocumentItemType.h"

#include <VornCore/Foundation/Uuid.h>

#include <QKeyCombination>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

namespace vorn {

class Document;

enum class PageMenuPlace {
    menuBar,    // the window's menu bar
    tabMenu,    // the menu of a frame's tab
    frameMenu,  // the context menu of a frame (its card, its preview's header)
    columnMenu, // the menu of a column of a frame's preview
};

enum class PageMenuSection {
    framePages,    // pages that show the frame another way
    frameAnalyses, // pages that analyse the frame's values
};

// What an entry acts on. A tab's, a frame's or a column's menu names the
// frame whose menu it is (a column menu may not know it: then the id is null
// and the host acts on the frame when the entry is chosen). The menu bar
// names none: its entries find the frame they act on in the window's
// selection, as the bar's other commands do.
struct PageMenuTarget {
    Document* document = nullptr;
    Uuid frameId;
};

struct PageMenuEntry {
    PageMenuPlace place = PageMenuPlace::menuBar;
    PageMenuSection section = PageMenuSection::framePages;
    int rank = 0;
    // Stable and untranslated: the menu item's object name, what tests and
    // hosts find the entry by.
    QString name;
    std::function<QString()> title;
    QList<QKeyCombination> keys;
    // None: always enabled.
    std::function<bool(const PageMenuTarget&)> enabled;
    // Opens the page; false when there was nothing to open (the menu bar
    // plays the alert sound).
    std::function<bool(const PageMenuTarget&)> open;

    [[nodiscard]] bool isEnabled(const PageMenuTarget& target) const { return !enabled || enabled(target); }
};

class PageMenuRegistry {
public:
    // The registry the application's menus read.
    [[nodiscard]] static PageMenuRegistry& application();

    void add(PageMenuEntry entry);

    // The entries of one section of one menu, in their order.
    [[nodiscard]] std::vector<PageMenuEntry> entries(PageMenuPlace place, PageMenuSection section) const;
    // The entry of that place with that name, or none.
    [[nodiscard]] const PageMenuEntry* find(PageMenuPlace place, const QString& name) const;

    // A page that stands for its frame (its dictionary) has the frame tab's
    // menu on its own tab, acting on that frame: the page's tab id is derived
    // from the frame's id with the page's kind (DerivedUuid.h).
    void addFrameTabKind(DocumentItemType type);
    [[nodiscard]] bool isFrameTabKind(DocumentItemType type) const;

private:
    std::vector<PageMenuEntry> m_entries; // in the order of their first registration
    std::vector<DocumentItemType> m_frameTabKinds;
};

} // namespace vorn
