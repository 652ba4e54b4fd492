/*
 * Keeps what the inspector shows in step with one document. Frame ids arrive from refresh or from
 * a notification, and both paths end in setSelectedFrameIds, which emits only on a real change.
 * Readers get frames rather than ids through selectedFrames, which looks them up in the document
 * at each call. Sort orders and filters are kept per frame id, apart from the selection, so
 * selecting another frame does not disturb them.
 */
#include "VornTrevani/Inspector/InspectorBodyState.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Inspector/InspectorSelection.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

namespace vorn {

InspectorBodyState::InspectorBodyState(Document& document, NotificationCenter* center, QObject* parent,
    TabItemLookup itemOfTab)
    : QObject(parent)
    , m_document(&document)
    , m_center(center ? center : &NotificationCenter::shared())
    , m_itemOfTab(std::move(itemOfTab))
{
    // The lambdas capture this object, so the destructor has to remove them from the center, which
    // can live longer.
    m_center->addObserver(NotificationNames::selectedFramesChanged(), this,
        [this](const Notification& notification) { handleSelectedFramesChanged(notification); }, &document);
    m_center->addObserver(NotificationNames::selectedCellChanged(), this,
        [this](const Notification& notification) { handleSelectedCellChanged(notification); }, &document);
    m_center->addObserver(NotificationNames::selectedCellDeselected(), this,
        [this](const Notification& notification) { handleSelectedCellDeselected(notification); }, &document);
    // A deleted frame drops out of what is shown.
    connect(&document, &Document::itemsChanged, this, [this] { emit selectedFramesChanged(); });
    // Fills the first selection. The signal this may emit comes before the creator can connect to
    // it, so the initial state has to be read with the accessors.
    refresh();
}

InspectorBodyState::~InspectorBodyState()
{
    m_center->removeObservers(this);
}

Document* InspectorBodyState::document() const
{
    return m_document.data();
}

void InspectorBodyState::refresh()
{
    if (!m_document)
        return;
    // Stays empty without a tab manager or a selected tab, and the document's own selection then
    // decides. The present ids are passed along because a tab that shows no frame keeps them.
    std::optional<Uuid> selectedTab;
    if (DocumentTabBarManager* tabs = tabBarManager(*m_document))
        if (const DocumentTabBarItemPtr& tab = tabs->selectedTab())
            selectedTab = tab->id();
    setSelectedFrameIds(refreshedSelectedFrames(*m_document, selectedTab, m_selectedFrameIds, m_itemOfTab));
}

std::vector<DataFramePtr> InspectorBodyState::selectedFrames() const
{
    // Ids of deleted frames remain in m_selectedFrameIds and are left out here, so a frame that
    // returns to the document under the same id is shown again. That is also why a change of the
    // document's items emits selectedFramesChanged though the ids are the same.
    return m_document ? existingFrames(*m_document, m_selectedFrameIds) : std::vector<DataFramePtr>();
}

void InspectorBodyState::setSelectedFrameIds(std::vector<Uuid> ids)
{
    if (ids == m_selectedFrameIds)
        return;
    m_selectedFrameIds = std::move(ids);
    emit selectedFramesChanged();
}

DataFramePtr InspectorBodyState::shownFrame() const
{
    std::vector<DataFramePtr> frames = selectedFrames();
    // Counts the frames that still exist: with two ids selected and one of the frames deleted, the
    // other becomes the shown one.
    return frames.size() == 1 ? frames.front() : nullptr;
}

ColumnSortOrder InspectorBodyState::sortOrder(const Uuid& frameId) const
{
    const auto found = m_sortOrders.find(frameId);
    return found == m_sortOrders.end() ? ColumnSortOrder::none : found->second;
}

void InspectorBodyState::setSortOrder(const Uuid& frameId, ColumnSortOrder order)
{
    // A first call stores its order and emits even when it is the default one; only repeating a
    // stored order is silent.
    if (sortOrder(frameId) == order && m_sortOrders.count(frameId))
        return;
    m_sortOrders[frameId] = order;
    emit compositionChanged(frameId);
}

FilterState InspectorBodyState::filterState(const Uuid& frameId) const
{
    const auto found = m_filterStates.find(frameId);
    return found == m_filterStates.end() ? FilterState() : found->second;
}

void InspectorBodyState::setFilterState(const Uuid& frameId, FilterState state)
{
    // As with the sort order, a frame without an entry gets one and emits, even for an empty
    // filter.
    if (const auto found = m_filterStates.find(frameId); found != m_filterStates.end() && found->second == state)
        return;
    m_filterStates[frameId] = std::move(state);
    emit compositionChanged(frameId);
}

bool InspectorBodyState::isFromDocument(const Notification& notification) const
{
    // The handlers can also be called directly, so the sender is checked here again. The pointer
    // turns null when the document is destroyed, and a true result therefore allows them to
    // dereference it.
    return m_document && notification.object.data() == static_cast<QObject*>(m_document.data());
}

void InspectorBodyState::handleSelectedFramesChanged(const Notification& notification)
{
    if (!isFromDocument(notification))
        return;
    // An empty list, or one that names no frame, clears the selection; a missing list leaves it.
    if (const std::optional<QStringList> ids = notification.stringList(NotificationKeys::selectedFrameIds()))
        setSelectedFrameIds(framesNamed(*m_document, *ids, m_itemOfTab));
}

void InspectorBodyState::handleSelectedCellChanged(const Notification& notification)
{
    // A notification with no payload at all changes nothing, whereas a payload without the cell
    // value counts as a NULL cell and clears the text.
    if (!isFromDocument(notification) || notification.userInfo.isEmpty())
        return;
    const auto value = notification.userInfo.constFind(NotificationKeys::cellValue());
    // The preview table sends a NULL cell as an empty value.
    if (value == notification.userInfo.constEnd() || !value->isValid() || value->isNull()) {
        setSelectedCellText(std::nullopt);
        return;
    }
    if (const std::optional<QString> text = notification.string(NotificationKeys::cellValue()))
        setSelectedCellText(*text);
}

void InspectorBodyState::handleSelectedCellDeselected(const Notification& notification)
{
    if (isFromDocument(notification))
        setSelectedCellText(std::nullopt);
}

void InspectorBodyState::setSelectedCellText(std::optional<QString> text)
{
    // Moving between two NULL cells, or between cells with the same text, emits nothing. An empty
    // text is not equal to none, so going from a NULL cell to an empty one does emit.
    if (text == m_selectedCellText)
        return;
    m_selectedCellText = std::move(text);
    emit selectedCellTextChanged();
}

} // namespace vorn
