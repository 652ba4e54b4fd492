#include "VornTrevani/TabsViews/EditorTabs.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryNodeDrag.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TabsViews/EditorTabView.h"
#include "VornTrevani/TabsViews/TabBarPalette.h"

#include <VornCore/Frame/FlowDataFrame.h>

#include <QDragEnterEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

namespace vorn {

namespace {

// The fading band over an edge beyond which tabs are hidden.
class OverflowShadow : public QWidget {
public:
    OverflowShadow(bool leading, QWidget* parent)
        : QWidget(parent)
        , m_leading(leading)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const bool dark = tabBarPalette::isDark(palette());
        const bool active = !window() || window()->isActiveWindow() || !window()->isVisible();
        QLinearGradient gradient(m_leading ? QPointF(0, 0) : QPointF(width(), 0),
                                 m_leading ? QPointF(width(), 0) : QPointF(0, 0));
        gradient.setColorAt(0, QColor(0, 0, 0, 191));
        gradient.setColorAt(0.5, QColor(0, 0, 0, 64));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.setOpacity(tabBarPalette::overflowShadowOpacity(dark, active));
        painter.fillRect(rect(), gradient);
    }

private:
    bool m_leading;
};

} // namespace

EditorTabs::EditorTabs(Document& document, DocumentTabBarManager& manager, std::function<void(const Uuid&)> rename,
                       QWidget* parent)
    : TrackableScrollArea(Qt::Horizontal, parent)
    , m_document(&document)
    , m_manager(&manager)
    , m_rename(std::move(rename))
{
    setObjectName(QStringLiteral("TabBar"));
    setAccessibleName(tr("Tab Bar"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setFixedHeight(28);
    setAcceptDrops(true);
    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("TabRow"));
    setWidget(m_row);
    viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);

    m_leadingShadow = new OverflowShadow(true, this);
    m_trailingShadow = new OverflowShadow(false, this);
    connect(this, &TrackableScrollArea::offsetsChanged, this, &EditorTabs::updateShadows);

    connect(&manager, &DocumentTabBarManager::tabsChanged, this, &EditorTabs::tabsDidChange);
    connect(&manager, &DocumentTabBarManager::selectedTabChanged, this, &EditorTabs::scrollSelectedTabIntoView);
    m_reorder.setOpenedTabs({});
    m_lastTabCount = manager.tabs().size();
    QList<Uuid> ids;
    for (const DocumentTabBarItemPtr& tab : manager.tabs())
        ids.append(tab->id());
    m_reorder.setOpenedTabs(ids);
    syncTabViews();
    QTimer::singleShot(0, this, &EditorTabs::scrollSelectedTabIntoView);
}

QList<EditorTabView*> EditorTabs::tabViews() const
{
    QList<EditorTabView*> views;
    for (const Uuid& id : m_reorder.openedTabs()) {
        if (EditorTabView* view = tabView(id))
            views.append(view);
    }
    return views;
}

EditorTabView* EditorTabs::tabView(const Uuid& id) const
{
    const auto it = m_views.find(id);
    return it == m_views.end() ? nullptr : it->second;
}

void EditorTabs::tabsDidChange()
{
    if (!m_manager)
        return;
    QList<Uuid> ids;
    for (const DocumentTabBarItemPtr& tab : m_manager->tabs())
        ids.append(tab->id());
    if (ids == m_reorder.openedTabs()) {
        // A rename re-publishes the same tabs: only the names change.
        syncTabViews();
        return;
    }
    m_lastTabCount = ids.size();
    m_reorder.setOpenedTabs(ids);
    syncTabViews();
    QTimer::singleShot(scrollDelayMs, this, &EditorTabs::scrollSelectedTabIntoView);
}

void EditorTabs::syncTabViews()
{
    if (!m_manager)
        return;
    std::map<Uuid, EditorTabView*> kept;
    for (const DocumentTabBarItemPtr& tab : m_manager->tabs()) {
        EditorTabView* view = tabView(tab->id());
        if (view) {
            view->setItem(tab);
        } else {
            view = new EditorTabView(*m_manager, tab, m_rename, m_row);
            connect(view, &EditorTabView::dragMoved, this, &EditorTabs::dragMoved);
            connect(view, &EditorTabView::dragReleased, this, &EditorTabs::dragReleased);
            view->show();
        }
        kept[tab->id()] = view;
        m_views.erase(tab->id());
    }
    for (auto& [id, view] : m_views)
        view->deleteLater();
    m_views = std::move(kept);
    layoutRow();
}

void EditorTabs::layoutRow()
{
    double x = 0;
    for (EditorTabView* view : tabViews()) {
        const int width = view->sizeHint().width();
        view->setGeometry(qRound(x + m_reorder.offset(view->item()->id())), 0, width, 28);
        x += width - 1;
    }
    m_row->resize(qMax(0, qCeil(x) + 1), 28);
    if (const auto dragged = m_reorder.draggingTabId(); dragged && tabView(*dragged))
        tabView(*dragged)->raise();
    measure();
    updateShadows();
}

void EditorTabs::measure()
{
    for (EditorTabView* view : tabViews()) {
        const Uuid id = view->item()->id();
        // The place in the row, without the drag offset, in global coordinates.
        const QPoint topLeft = m_row->mapToGlobal(QPoint(view->x() - qRound(m_reorder.offset(id)), 0));
        m_reorder.setTabWidth(id, view->width());
        m_reorder.setTabFrame(id, QRectF(topLeft, QSizeF(view->width(), view->height())));
    }
}

void EditorTabs::dragMoved(const Uuid& id, double startX, double x)
{
    measure();
    m_reorder.dragChanged(id, startX, x);
    for (EditorTabView* view : tabViews()) {
        view->setDragUnderWay(true);
        view->setDragged(view->item()->id() == id);
    }
    layoutRow();
}

void EditorTabs::dragReleased(const Uuid&)
{
    m_reorder.dragEnded();
    layoutRow();
    QPointer<EditorTabs> self(this);
    QTimer::singleShot(clearDraggingDelayMs, this, [this] {
        m_reorder.draggingEnded();
        for (EditorTabView* view : tabViews()) {
            view->setDragged(false);
            view->setDragUnderWay(false);
        }
    });
    QTimer::singleShot(commitDelayMs, this, [this] {
        // A newer drag commits at its own end.
        if (m_reorder.isDragging() || !m_manager)
            return;
        DocumentTabBarManager::TabList order;
        for (const Uuid& id : m_reorder.openedTabs()) {
            if (const DocumentTabBarItemPtr tab = m_manager->openTabWithId(id))
                order.append(tab);
        }
        m_manager->reorderTabs(order);
    });
}

void EditorTabs::scrollSelectedTabIntoView()
{
    if (!m_manager || !m_manager->selectedTab())
        return;
    if (EditorTabView* view = tabView(m_manager->selectedTab()->id()))
        ensureWidgetVisible(view, 0, 0);
}

void EditorTabs::updateShadows()
{
    const bool dark = tabBarPalette::isDark(palette());
    const int width = tabBarPalette::overflowShadowWidth(dark);
    m_leadingShadow->setGeometry(0, 0, width, height());
    m_trailingShadow->setGeometry(this->width() - width, 0, width, height());
    m_leadingShadow->setVisible(showsLeadingShadow());
    m_trailingShadow->setVisible(showsTrailingShadow());
    m_leadingShadow->raise();
    m_trailingShadow->raise();
}

void EditorTabs::resizeEvent(QResizeEvent* event)
{
    TrackableScrollArea::resizeEvent(event);
    updateShadows();
    scrollSelectedTabIntoView();
}

void EditorTabs::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a node drag this process started: another program's bytes under
    // the same type are never taken as one.
    if (ChangeHistoryNodeDrag::isOwnNodeDrag(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void EditorTabs::dragMoveEvent(QDragMoveEvent* event)
{
    if (ChangeHistoryNodeDrag::isOwnNodeDrag(*event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void EditorTabs::dropEvent(QDropEvent* event)
{
    // Decoded and checked like project input; a payload that is no frame
    // is refused.
    FlowDataFramePtr copy = ChangeHistoryNodeDrag::droppedCopy(*event->mimeData());
    if (!copy) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QPointer<EditorTabs> self(this);
    QTimer::singleShot(0, this, [self, copy] {
        if (self)
            self->dropChangeHistoryNode(copy);
    });
}

bool EditorTabs::dropChangeHistoryNode(const FlowDataFramePtr& copy)
{
    if (!m_document || !m_manager || !copy)
        return false;
    std::optional<QRectF> rect;
    if (DocumentCanvas* canvas = m_document->canvas())
        rect = canvas->visibleContentRect();
    const std::shared_ptr<DataFrame> frame = DataFrame::make(m_document, copy, rect);
    m_document->frameController(*frame);
    // With its undo, which the Edit menu names: undoing removes the copy and
    // closes its tab.
    m_document->itemsManager()->addItem({frame}, false);
    m_document->undoManager().setActionName(tr("Add Frame").toStdString());
    m_manager->openTab(DocumentTabBarItem::frame(*frame), false);
    return true;
}

} // namespace vorn
