#pragma once
// The tab state of one document's window: the open tabs in order, the
// selected tab, the temporary (preview) tab, the back and forward history,
// and whether the window shows the empty tab page or the canvas while no tab
// is selected. Every part of the application that shows a document item
// opens it through openTab()/addTab(); views read and write the published
// properties.
//
// Published properties announce every write made through their setter, also
// a write of the same value (renaming re-assigns the tab list so that views
// redraw); the one exception is updateEmptyTabPage(), which writes only when
// something changes. Writing `tabs` runs the tab-change rule (the selection
// follows added and removed tabs); writing `historyOffset` navigates.
//
// Tabs are identified by their item's id. The history holds the newest entry
// first; historyOffset counts steps back from it (0 = newest).
//
// Stored under the document's key "tabBarManager" as {"history",
// "selectedTab", "temporaryTab", "historyOffset", "tabs"}; the document, the
// id and showsEmptyTabPage are not stored.
//
// Owned by its document (through its DocumentTabBarAdapter), which binds
// itself with setDocument() (held weakly).
// Main thread only, except updateEmptyTabPage().

#include "VornTrevani/Platform/DefaultPage.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"

#include <VornCore/Foundation/JsonFwd.h>
#include <VornCore/Foundation/Uuid.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class NotificationCenter;

class DocumentTabBarManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<vorn::DocumentTabBarItemPtr> tabs READ tabs WRITE setTabs NOTIFY tabsChanged)
    Q_PROPERTY(int historyOffset READ historyOffset WRITE setHistoryOffset NOTIFY historyOffsetChanged)
    Q_PROPERTY(QList<vorn::DocumentTabBarItemPtr> history READ history WRITE setHistory NOTIFY historyChanged)
    Q_PROPERTY(vorn::DocumentTabBarItemPtr selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(vorn::DocumentTabBarItemPtr temporaryTab READ temporaryTab WRITE setTemporaryTab NOTIFY
                   temporaryTabChanged)
    Q_PROPERTY(bool showsEmptyTabPage READ showsEmptyTabPage WRITE setShowsEmptyTabPage NOTIFY
                   showsEmptyTabPageChanged)

public:
    using TabList = QList<DocumentTabBarItemPtr>;

    // The tab state of a new document: nothing open; the empty tab page shows
    // when the user's default page is the tab page. Notifications go to
    // `center` (the application's shared centre when null; not owned).
    explicit DocumentTabBarManager(DefaultPage defaultPage, NotificationCenter* center = nullptr,
                                   QObject* parent = nullptr);
    ~DocumentTabBarManager() override;

    // Reads the stored form. Throws DecodingError for a tab item without a
    // required key or with a value of the wrong type, a value of the wrong
    // type for any key, or two open tabs with the same id. A stored history
    // offset out of range is clamped into the history; a stored selected or
    // temporary tab that is not open is dropped (the open tab with its id is
    // used otherwise). The empty tab page starts hidden.
    static std::unique_ptr<DocumentTabBarManager> fromJson(const Json& value, NotificationCenter* center = nullptr,
                                                           QObject* parent = nullptr);
    [[nodiscard]] Json toJson() const;

    // New on every construction and every reading; never stored.
    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }

    // The owning document (weak); the object of the selection notification
    // and, when it implements TabBarDocument, asked before a tab with unsaved
    // change-history edits closes.
    [[nodiscard]] QObject* document() const { return m_document.data(); }
    void setDocument(QObject* document) { m_document = document; }

    [[nodiscard]] const TabList& tabs() const noexcept { return m_tabs; }
    // Keeps the first of several items with one id; then the tab-change rule.
    void setTabs(const TabList& tabs);
    [[nodiscard]] int historyOffset() const noexcept { return m_historyOffset; }
    // Navigates to that history entry; a value outside the history does nothing.
    void setHistoryOffset(int offset);
    [[nodiscard]] const TabList& history() const noexcept { return m_history; }
    void setHistory(const TabList& history);
    [[nodiscard]] const DocumentTabBarItemPtr& selectedTab() const noexcept { return m_selectedTab; }
    void setSelectedTab(const DocumentTabBarItemPtr& tab);
    [[nodiscard]] const DocumentTabBarItemPtr& temporaryTab() const noexcept { return m_temporaryTab; }
    void setTemporaryTab(const DocumentTabBarItemPtr& tab);
    [[nodiscard]] bool showsEmptyTabPage() const noexcept { return m_showsEmptyTabPage; }
    void setShowsEmptyTabPage(bool shows);

    // Whether a tab with the item's id is open.
    [[nodiscard]] bool isOpen(const DocumentTabBarItemPtr& item) const;
    [[nodiscard]] bool isOpen(const Uuid& id) const;
    // The open tab with that id, or nullptr.
    [[nodiscard]] DocumentTabBarItemPtr openTabWithId(const Uuid& id) const;

    // The kinds of tab the window has no page for yet (every kind has one
    // until the window says otherwise). openTab refuses them, and the
    // entries that would open one ask hasPage() and stay disabled.
    void setTypesWithoutPage(std::vector<DocumentItemType> types) { m_typesWithoutPage = std::move(types); }
    [[nodiscard]] bool hasPage(DocumentItemType type) const;

    // Shows `item`: opens it after the selected tab and selects it, or
    // selects it when open. As temporary, it takes the place of the current
    // temporary tab; opened again as permanent, the temporary tab stays open
    // as a permanent one. Whenever the selected tab changes,
    // "selectedFramesChanged" is posted for the new one.
    void openTab(const DocumentTabBarItemPtr& item, bool asTemporary);
    // Opens `item` at `position` (after the selected tab when none; clamped
    // into the tab list) unless open, and selects it (announced when the
    // selection changes). Unless skipHistory, the forward history is dropped
    // and the item recorded.
    void addTab(const DocumentTabBarItemPtr& item, std::optional<int> position = std::nullopt,
                bool skipHistory = false);
    // Closes every tab with the item's id. Closing the selected tab while a
    // page of the document's window holds unsaved edits asks first; when the
    // user cancels (or the document is gone by then) nothing changes.
    void closeTab(const DocumentTabBarItemPtr& item, bool keepForwardHistory = false);
    // Puts `item` in the place of the open tab with `id`, in the tabs and the
    // history; nothing when no tab with that id is open.
    void replaceTab(const Uuid& id, const DocumentTabBarItemPtr& item);
    // Renames every tab item with that id (open, selected, temporary, history).
    void renameTabs(const Uuid& id, const QString& name);
    // The tabs in a new order (a later duplicate id is dropped). Announces
    // nothing unless the list lacks the selected tab (see the tab-change rule).
    void reorderTabs(const TabList& items);

    // Puts `item` in front of the history unless it is the newest entry already.
    void recordHistory(const DocumentTabBarItemPtr& item);
    // Drops the entries newer than the current one and makes it the newest.
    void dropForwardHistory();
    // Drops every history entry with that id (the items manager does this
    // for deleted items). The offset stays on the current entry, or on the
    // entry behind it when the current one was dropped, and within the
    // history; it is written without navigating (nothing is reopened).
    void removeHistoryEntries(const Uuid& id);

    // Posts "selectedFramesChanged" for `item` with the document as object.
    void postSelectedFramesChanged(const DocumentTabBarItemPtr& item);
    // Hides the empty tab page (announces only a change). Any thread: off the
    // main thread the change is queued to it.
    void updateEmptyTabPage();

signals:
    void tabsChanged();
    void historyOffsetChanged();
    void historyChanged();
    void selectedTabChanged();
    void temporaryTabChanged();
    void showsEmptyTabPageChanged();

private:
    std::vector<DocumentItemType> m_typesWithoutPage;
    struct Decoding {};
    DocumentTabBarManager(Decoding, NotificationCenter* center, QObject* parent);

    [[nodiscard]] qsizetype indexOf(const TabList& list, const Uuid& id) const;
    // Selects the open item; announces it unless it was shown already.
    void select(const DocumentTabBarItemPtr& item);
    void applyTabChangeRule(const TabList& oldTabs);
    void navigate();
    NotificationCenter& center() const;

    Uuid m_id;
    QPointer<QObject> m_document;
    NotificationCenter* m_center = nullptr;
    TabList m_tabs;
    int m_historyOffset = 0;
    TabList m_history;
    DocumentTabBarItemPtr m_selectedTab;
    DocumentTabBarItemPtr m_temporaryTab;
    bool m_showsEmptyTabPage = false;
};

} // namespace vorn
