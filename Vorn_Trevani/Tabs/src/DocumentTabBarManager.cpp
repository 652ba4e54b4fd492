#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include "VornCore/Foundation/Json.h"
#include "TabsLogging.h"

#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Document/TabBarDocument.h"

#include <algorithm>
#include <limits>
#include <string>

namespace vorn {

namespace {

using TabList = DocumentTabBarManager::TabList;

// Tabs read from a stored array, in order; nulls are not items.
TabList itemsFromJson(const Json& array, std::string_view key)
{
    json::requireArray(array, key);
    TabList items;
    items.reserve(qsizetype(array.size()));
    for (const Json& element : array)
        items.append(DocumentTabBarItem::fromJson(element));
    return items;
}

Json itemsToJson(const TabList& items)
{
    Json array = Json::array();
    for (const auto& item : items)
        array.push_back(item->toJson());
    return array;
}

// The first item of each id, in order; null items are dropped.
TabList uniqueById(const TabList& items)
{
    TabList unique;
    unique.reserve(items.size());
    for (const auto& item : items) {
        if (!item)
            continue;
        const bool seen = std::any_of(unique.cbegin(), unique.cend(),
                                      [&item](const DocumentTabBarItemPtr& kept) { return kept->id() == item->id(); });
        if (!seen)
            unique.append(item);
    }
    return unique;
}

} // namespace

DocumentTabBarManager::DocumentTabBarManager(DefaultPage defaultPage, NotificationCenter* center, QObject* parent)
    : QObject(parent)
    , m_id(Uuid::random())
    , m_center(center)
    , m_showsEmptyTabPage(defaultPage == DefaultPage::tab)
{
}

DocumentTabBarManager::DocumentTabBarManager(Decoding, NotificationCenter* center, QObject* parent)
    : QObject(parent)
    , m_id(Uuid::random())
    , m_center(center)
{
}

DocumentTabBarManager::~DocumentTabBarManager() = default;

NotificationCenter& DocumentTabBarManager::center() const
{
    return m_center ? *m_center : NotificationCenter::shared();
}

// --- Stored form ------------------------------------------------------------

std::unique_ptr<DocumentTabBarManager> DocumentTabBarManager::fromJson(const Json& value, NotificationCenter* center,
                                                                       QObject* parent)
{
    json::requireObject(value, "the tab bar state");

    // Everything is read and checked before anything is assigned, so a bad
    // record leaves no half-made manager behind.
    TabList tabs;
    if (const Json* stored = json::optionalMember(value, "tabs"))
        tabs = itemsFromJson(*stored, "\"tabs\"");
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (tabs[j]->id() == tabs[i]->id())
                throw DecodingError(DecodingError::Kind::dataCorrupted,
                                    "The stored tabs hold two tabs with the id " + tabs[i]->id().toString() + ".");
        }
    }
    TabList history;
    if (const Json* stored = json::optionalMember(value, "history"))
        history = itemsFromJson(*stored, "\"history\"");
    int64_t offset = 0;
    if (const Json* stored = json::optionalMember(value, "historyOffset"))
        offset = json::asInt64(*stored, "\"historyOffset\"");
    DocumentTabBarItemPtr selected;
    if (const Json* stored = json::optionalMember(value, "selectedTab"))
        selected = DocumentTabBarItem::fromJson(*stored);
    DocumentTabBarItemPtr temporary;
    if (const Json* stored = json::optionalMember(value, "temporaryTab"))
        temporary = DocumentTabBarItem::fromJson(*stored);

    // A project file is outside input: navigation indexes the history with
    // the offset, so it is brought into range; a selected or temporary tab
    // must be one of the open tabs.
    const int64_t lastEntry = history.isEmpty() ? 0 : int64_t(history.size()) - 1;
    const int64_t storedOffset = offset;
    offset = std::clamp<int64_t>(offset, 0, std::min<int64_t>(lastEntry, std::numeric_limits<int>::max()));
    if (offset != storedOffset)
        qCInfo(lcTabs, "The stored history offset %lld was outside the history and reads as %lld",
            static_cast<long long>(storedOffset), static_cast<long long>(offset));

    std::unique_ptr<DocumentTabBarManager> manager(new DocumentTabBarManager(Decoding{}, center, parent));
    // The same order as the document model always assigned them: the tabs
    // first (the tab-change rule selects and announces the first stored tab),
    // the offset while the history is still empty (so nothing navigates),
    // then the history and the two slots.
    manager->setTabs(tabs);
    manager->m_historyOffset = int(offset);
    emit manager->historyOffsetChanged();
    manager->setHistory(history);
    manager->setSelectedTab(selected ? manager->openTabWithId(selected->id()) : nullptr);
    manager->setTemporaryTab(temporary ? manager->openTabWithId(temporary->id()) : nullptr);
    return manager;
}

Json DocumentTabBarManager::toJson() const
{
    Json object = Json::object();
    object["history"] = itemsToJson(m_history);
    object["selectedTab"] = m_selectedTab ? m_selectedTab->toJson() : Json(nullptr);
    object["temporaryTab"] = m_temporaryTab ? m_temporaryTab->toJson() : Json(nullptr);
    object["historyOffset"] = m_historyOffset;
    object["tabs"] = itemsToJson(m_tabs);
    return object;
}

// --- Published properties ---------------------------------------------------

void DocumentTabBarManager::setTabs(const TabList& tabs)
{
    const TabList oldTabs = m_tabs;
    m_tabs = uniqueById(tabs);
    emit tabsChanged();
    applyTabChangeRule(oldTabs);
}

void DocumentTabBarManager::setHistoryOffset(int offset)
{
    if (offset < 0 || offset >= m_history.size())
        return;
    m_historyOffset = offset;
    emit historyOffsetChanged();
    navigate();
}

void DocumentTabBarManager::setHistory(const TabList& history)
{
    m_history.clear();
    for (const auto& item : history) {
        if (item)
            m_history.append(item);
    }
    emit historyChanged();
}

void DocumentTabBarManager::setSelectedTab(const DocumentTabBarItemPtr& tab)
{
    m_selectedTab = tab;
    emit selectedTabChanged();
}

void DocumentTabBarManager::setTemporaryTab(const DocumentTabBarItemPtr& tab)
{
    m_temporaryTab = tab;
    emit temporaryTabChanged();
}

void DocumentTabBarManager::setShowsEmptyTabPage(bool shows)
{
    m_showsEmptyTabPage = shows;
    emit showsEmptyTabPageChanged();
}

qsizetype DocumentTabBarManager::indexOf(const TabList& list, const Uuid& id) const
{
    const auto it = std::find_if(list.cbegin(), list.cend(),
                                 [&id](const DocumentTabBarItemPtr& item) { return item->id() == id; });
    return it == list.cend() ? -1 : qsizetype(it - list.cbegin());
}

bool DocumentTabBarManager::isOpen(const DocumentTabBarItemPtr& item) const { return item && isOpen(item->id()); }

bool DocumentTabBarManager::isOpen(const Uuid& id) const { return indexOf(m_tabs, id) >= 0; }

DocumentTabBarItemPtr DocumentTabBarManager::openTabWithId(const Uuid& id) const
{
    const qsizetype index = indexOf(m_tabs, id);
    return index < 0 ? nullptr : m_tabs[index];
}

// The selection follows the tab set: an added tab is selected; removing the
// selected tab selects its left neighbour (or the new first tab); anything
// else leaves the selection alone.
void DocumentTabBarManager::applyTabChangeRule(const TabList& oldTabs)
{
    if (m_tabs.size() > oldTabs.size()) {
        for (const auto& tab : m_tabs) {
            if (indexOf(oldTabs, tab->id()) < 0) {
                setSelectedTab(tab);
                postSelectedFramesChanged(tab);
                return;
            }
        }
        return;
    }
    if (!m_selectedTab || isOpen(m_selectedTab))
        return;
    const qsizetype position = indexOf(oldTabs, m_selectedTab->id());
    if (position < 0 || m_tabs.isEmpty() || position - 1 >= m_tabs.size()) {
        setSelectedTab(nullptr);
        return;
    }
    const DocumentTabBarItemPtr neighbour = m_tabs[std::max<qsizetype>(position - 1, 0)];
    setSelectedTab(neighbour);
    postSelectedFramesChanged(neighbour);
}

// --- History ----------------------------------------------------------------

void DocumentTabBarManager::recordHistory(const DocumentTabBarItemPtr& item)
{
    if (!item)
        return;
    if (!m_history.isEmpty() && m_history.first()->id() == item->id())
        return;
    TabList history = m_history;
    history.prepend(item);
    setHistory(history);
}

void DocumentTabBarManager::dropForwardHistory()
{
    if (m_historyOffset <= 0)
        return;
    TabList history = m_history;
    history.remove(0, std::min<qsizetype>(m_historyOffset, history.size()));
    setHistory(history);
    if (m_history.isEmpty()) {
        // Only an offset past the history can get here; nothing to show.
        m_historyOffset = 0;
        emit historyOffsetChanged();
        return;
    }
    setHistoryOffset(0);
}

void DocumentTabBarManager::removeHistoryEntries(const Uuid& id)
{
    TabList history;
    history.reserve(m_history.size());
    int offset = m_historyOffset;
    for (qsizetype i = 0; i < m_history.size(); ++i) {
        if (m_history[i]->id() != id)
            history.append(m_history[i]);
        else if (i < m_historyOffset)
            --offset;
    }
    if (history.size() == m_history.size())
        return;
    setHistory(history);
    // Navigation and dropForwardHistory index the history with the offset.
    offset = std::clamp<int>(offset, 0, std::max<int>(int(m_history.size()) - 1, 0));
    if (offset != m_historyOffset) {
        m_historyOffset = offset;
        emit historyOffsetChanged();
    }
}

void DocumentTabBarManager::navigate()
{
    if (m_historyOffset < 0 || m_historyOffset >= m_history.size())
        return;
    const DocumentTabBarItemPtr entry = m_history[m_historyOffset];
    if (!isOpen(entry)) {
        // A tab closed since is reopened as the preview tab, in place of the
        // current one.
        if (m_temporaryTab && isOpen(m_temporaryTab))
            closeTab(m_temporaryTab, true);
        addTab(entry, std::nullopt, true);
        setTemporaryTab(openTabWithId(entry->id()));
    }
    const DocumentTabBarItemPtr shown = openTabWithId(entry->id());
    if (!shown)
        return;
    setSelectedTab(shown);
    postSelectedFramesChanged(shown);
}

// --- Opening and closing ----------------------------------------------------

void DocumentTabBarManager::addTab(const DocumentTabBarItemPtr& item, std::optional<int> position, bool skipHistory)
{
    if (!item || !hasPage(item->itemType()))
        return;
    if (!skipHistory)
        dropForwardHistory();

    qsizetype insertion = m_tabs.size();
    if (position)
        insertion = std::clamp<qsizetype>(*position, 0, m_tabs.size());
    else if (m_selectedTab && isOpen(m_selectedTab))
        insertion = indexOf(m_tabs, m_selectedTab->id()) + 1;

    if (!isOpen(item)) {
        TabList tabs = m_tabs;
        tabs.insert(insertion, item);
        setTabs(tabs);
    }
    select(item);
    if (!skipHistory)
        recordHistory(item);
}

bool DocumentTabBarManager::hasPage(DocumentItemType type) const
{
    return std::find(m_typesWithoutPage.begin(), m_typesWithoutPage.end(), type) == m_typesWithoutPage.end();
}

void DocumentTabBarManager::openTab(const DocumentTabBarItemPtr& item, bool asTemporary)
{
    if (!item || !hasPage(item->itemType()))
        return;
    if (asTemporary && isOpen(item)) {
        select(item);
        recordHistory(item);
        return;
    }
    if (m_temporaryTab && !asTemporary) {
        if (m_temporaryTab->id() == item->id()) {
            // Opening the preview tab for good keeps it where it is.
            setTemporaryTab(nullptr);
            return;
        }
        addTab(item, std::nullopt, false);
        return;
    }
    if (m_temporaryTab && asTemporary) {
        const qsizetype position = indexOf(m_tabs, m_temporaryTab->id());
        if (position < 0)
            return;
        dropForwardHistory();
        recordHistory(item);
        TabList tabs = m_tabs;
        const qsizetype current = indexOf(tabs, m_temporaryTab->id());
        if (current >= 0)
            tabs.removeAt(current);
        setTabs(tabs);
        if (!isOpen(item)) {
            tabs = m_tabs;
            tabs.insert(std::min(position, tabs.size()), item);
            setTabs(tabs);
        }
        setSelectedTab(item);
        setTemporaryTab(item);
        return;
    }
    addTab(item, std::nullopt, false);
    if (asTemporary)
        setTemporaryTab(item);
}

void DocumentTabBarManager::closeTab(const DocumentTabBarItemPtr& item, bool keepForwardHistory)
{
    if (!item)
        return;
    const Uuid id = item->id();

    if (m_selectedTab && m_selectedTab->id() == id) {
        if (auto* document = qobject_cast<TabBarDocument*>(m_document.data());
            document && document->pageHasUnsavedEdits()) {
            const bool discard = document->confirmDiscardUnsavedChanges();
            // The alert is modal: the document may have closed meanwhile.
            if (!discard || !m_document)
                return;
        }
    }

    if (m_temporaryTab && m_temporaryTab->id() == id)
        setTemporaryTab(nullptr);
    if (!keepForwardHistory)
        dropForwardHistory();
    if (!m_selectedTab || m_selectedTab->id() != id)
        recordHistory(item);

    TabList tabs = m_tabs;
    tabs.removeIf([&id](const DocumentTabBarItemPtr& tab) { return tab->id() == id; });
    setTabs(tabs);
    if (m_temporaryTab && m_temporaryTab->id() == id)
        setTemporaryTab(nullptr);

    if (m_selectedTab)
        recordHistory(m_selectedTab);
}

void DocumentTabBarManager::replaceTab(const Uuid& id, const DocumentTabBarItemPtr& item)
{
    if (!item)
        return;
    const qsizetype position = indexOf(m_tabs, id);
    if (position < 0)
        return;
    const DocumentTabBarItemPtr old = m_tabs[position];

    const auto replaceInHistory = [this, &item](const Uuid& replacedId) {
        TabList history = m_history;
        for (auto& entry : history) {
            if (entry->id() == replacedId)
                entry = item;
        }
        setHistory(history);
    };

    if (old->id() == item->id()) {
        // The same tab as a new instance: swapped everywhere, nothing moves.
        TabList tabs = m_tabs;
        tabs[position] = item;
        setTabs(tabs);
        replaceInHistory(id);
        if (m_temporaryTab && m_temporaryTab->id() == id)
            setTemporaryTab(item);
        if (m_selectedTab && m_selectedTab->id() == id)
            setSelectedTab(item);
        return;
    }

    addTab(item, int(position), false);
    replaceInHistory(old->id());
    closeTab(old, false);
    TabList history = m_history;
    history.removeIf([&old](const DocumentTabBarItemPtr& entry) { return entry->id() == old->id(); });
    setHistory(history);
}

void DocumentTabBarManager::renameTabs(const Uuid& id, const QString& name)
{
    const auto rename = [&](const DocumentTabBarItemPtr& item) {
        if (item && item->id() == id)
            item->setName(name);
    };
    rename(m_selectedTab);
    rename(m_temporaryTab);
    for (const auto& tab : m_tabs)
        rename(tab);
    for (const auto& entry : m_history)
        rename(entry);
    // Re-assigned so that views redraw the titles.
    setTabs(m_tabs);
}

void DocumentTabBarManager::reorderTabs(const TabList& items)
{
    // Only a change of the selection is announced, by the tab-change rule
    // (a list without the selected tab moves it): a reordering shows the same
    // tab, whichever tab is first now.
    setTabs(items);
}

// --- Notifications and the empty tab page -------------------------------------

void DocumentTabBarManager::select(const DocumentTabBarItemPtr& item)
{
    // A tab just added was announced by the tab-change rule, which selected it.
    const bool changes = !m_selectedTab || m_selectedTab->id() != item->id();
    setSelectedTab(item);
    if (changes)
        postSelectedFramesChanged(item);
}

void DocumentTabBarManager::postSelectedFramesChanged(const DocumentTabBarItemPtr& item)
{
    if (!item)
        return;
    center().post(NotificationNames::selectedFramesChanged(), m_document.data(),
                  {{NotificationKeys::selectedFrameIds(), QStringList{QString::fromStdString(item->id().toString())}}});
}

void DocumentTabBarManager::updateEmptyTabPage()
{
    if (!isMainThread()) {
        postToMain(this, [this] { updateEmptyTabPage(); });
        return;
    }
    if (m_showsEmptyTabPage)
        setShowsEmptyTabPage(false);
}

} // namespace vorn
