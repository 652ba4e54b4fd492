#pragma once
// The pages a document window's body shows for its tabs, each registered by
// the feature that owns it the way sheets are (registerPage<DataFrame>(…),
// beside SheetPresenter::registerSheet): the window names no feature's page.
//
// A page is shown for a tab whose id is an item's own id (the key is empty;
// the item's type must be the page's tab type: a frame's data, a chart), or
// the id derived from the item's with the page's key ("ChangeHistory",
// "Profile", "Dictionary"; derivedUuid). Those ids are what projects store
// for their tabs, so a page keeps its key exactly.
//
// lookUp matches the tab id against the document's items, in order: for each
// item its own id, then the id derived with each registered key in the order
// the keys were first registered. The matched item has a page when its class
// is the page's (and, for its own id, its type the page's tab type; pages of
// different classes may share a key, and the one of its class is found); a
// matched item without one (a folder, a derived id of a chart) is told apart
// from an id that names nothing, since the window shows the canvas for the
// first and deselects the tab.
//
// A page of a new kind of tab registers the kind with it (registerPage with
// a TabKind): that one call is all a new tab page needs outside its
// own folder.
//
// The application registers every page once, at start-up, with
// application(); a later registration for the same tab type and key
// replaces the earlier one (windows made afterwards build the new page).
// Main thread only.

#include "VornTrevani/Document/DocumentFwd.h"
#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Document/DocumentItemType.h"

#include <VornCore/Foundation/Uuid.h>

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace vorn {

class Document;
class ObservableUndoManager;

class DocumentPageRegistry {
public:
    // Makes the page of one item as a child of `parent`; none when the item
    // has no page after all (the window shows the canvas).
    template <class Item>
    using Factory = std::function<QWidget*(const std::shared_ptr<Item>& item, Document& document, QWidget* parent)>;

    // What the window asks of a page, each optional:
    // - the widget that takes the keyboard focus (none: the focus stays
    //   where it is);
    // - the view that stands in the inspector pane while the page shows
    //   (none: the pane shows its own inspector);
    // - the page's own undo manager, which the Edit menu works on while the
    //   page shows (none: the document's);
    // - whether closing it would lose edits it has not applied; a page that
    //   answers is still asked after it is left, while it answers yes;
    // - the frame it works on apart from the document's, which the frame
    //   menus act on while it shows (none: the tab's own);
    // - the item its tab shows, which the inspector follows (none: the item
    //   the tab's id names).
    // The window hands the middle three to the document (PageWork.h), where
    // the menus, the tab bar and closing ask them.
    struct Hooks {
        std::function<QWidget*(QWidget* page)> focusWidget;
        std::function<QWidget*(QWidget* page)> inspectorPane;
        std::function<ObservableUndoManager*(QWidget* page)> undoManager;
        std::function<bool(QWidget* page)> hasUnsavedEdits;
        std::function<DataFramePtr(QWidget* page)> workingFrame;
        std::function<DocumentItemPtr(const DocumentItemPtr& named, const Document& document)> shownItem;
    };

    struct Page {
        DocumentItemType tabType = DocumentItemType::Frame;
        std::string key; // empty: the item's own id
        std::function<bool(const DocumentItemPtr&)> accepts;
        std::function<QWidget*(const DocumentItemPtr&, Document&, QWidget*)> make;
        Hooks hooks;
    };
    using PagePtr = std::shared_ptr<const Page>;

    struct Lookup {
        // The item the tab id named; none when no item matches.
        DocumentItemPtr matchedItem;
        // The page to build for it; none when the matched item has no page.
        PagePtr page;
    };

    // The registry the application's windows build their pages from.
    [[nodiscard]] static DocumentPageRegistry& application();

    // A page for a new kind of tab: registers the kind (its stored name, what
    // it shows, its icon) with the page, so tabs of that kind are read from
    // project files and drawn from here on. A kind whose name is taken by a
    // different kind registers no page.
    template <std::derived_from<DocumentItem> Item>
    void registerPage(const TabKind& tabKind, std::string_view key, Factory<Item> factory, Hooks hooks = {})
    {
        if (!registerKind(tabKind))
            return;
        registerPage<Item>(tabKind.type, key, std::move(factory), std::move(hooks));
    }

    // A page for a kind registered already (the document's own kinds).
    template <std::derived_from<DocumentItem> Item>
    void registerPage(DocumentItemType tabType, std::string_view key, Factory<Item> factory, Hooks hooks = {})
    {
        Page page;
        page.tabType = tabType;
        page.key = std::string(key);
        page.accepts = [](const DocumentItemPtr& item) { return std::dynamic_pointer_cast<Item>(item) != nullptr; };
        page.make = [factory = std::move(factory)](const DocumentItemPtr& item, Document& document, QWidget* parent) {
            return factory(std::static_pointer_cast<Item>(item), document, parent);
        };
        page.hooks = std::move(hooks);
        add(std::move(page));
    }

    [[nodiscard]] Lookup lookUp(const Document& document, const Uuid& tabId) const;
    // The item the tab with that id shows (its page's shownItem, else the
    // item the id names); none when the id names nothing.
    [[nodiscard]] DocumentItemPtr itemOfTab(const Document& document, const Uuid& tabId) const;
    [[nodiscard]] bool empty() const noexcept { return m_pages.empty(); }

private:
    static bool registerKind(const TabKind& kind);
    void add(Page page);

    std::vector<PagePtr> m_pages; // in the order of their first registration
};

} // namespace vorn
