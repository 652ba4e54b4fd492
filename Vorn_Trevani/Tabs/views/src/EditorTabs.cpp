/*
 * Lays out a document's tabs as a scrolling row, with one view per open tab, and animates tabs
 * opening, closing and changing places. The manager's list goes through tabsDidChange to the
 * reorder state, syncTabViews matches views to it by id, and layoutRow gives each its place
 * through moveTab. A drag runs the other way: it rearranges the reorder state, and the manager
 * gets the order some time after the release. Places are stored without drag offsets or animation,
 * and scrolling and drag measuring rely on that. A dropped history node becomes a frame with its
 * own tab.
 */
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
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The fading band over an edge beyond which tabs are hidden.
class OverflowShadow : public QWidget {
public:
    // The band lies over the tabs, so it must let the mouse through to them.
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
        // Runs inward from the hidden edge, left to right for the leading band and right to left
        // for the trailing one, so the darkest end is always outermost. The alphas are about 75,
        // 25 and 0 percent before the overall opacity.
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

// Each side is mixed and rounded by itself: x going from 100 to 181 is 140.5 at the halfway point
// and becomes 141.
QRect interpolated(const QRect& from, const QRect& to, double t)
{
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QRect(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                 mix(from.height(), to.height()));
}

double opacityOf(const QWidget* view)
{
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void setOpacity(QWidget* view, double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (opacity >= 1) {
        // Full opacity removes the effect instead of setting it to 1, since a widget with an
        // effect is drawn by way of an extra pixmap. Removing it also deletes it.
        if (effect)
            view->setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// An animation replaced by another, or whose tab arrived: it stops now (a
// running one would go on stepping) and goes once its signals are done.
void retire(QVariantAnimation* animation)
{
    // A motion holds its animation by a guarded pointer, which may be null by now.
    if (!animation)
        return;
    // Disconnected first, so that no handler runs for a motion that is being dropped.
    animation->disconnect();
    animation->stop();
    animation->deleteLater();
}

} // namespace

// A tab view on its way to its place, fading in or out while it opens or
// closes.
struct EditorTabs::Motion {
    QRect from;
    // moveTab compares this with a new target to tell whether the tab is already on its way there.
    QRect to;
    double fromOpacity = 1;
    // Stays 1 for a tab that remains and is 0 for one that is closing.
    double toOpacity = 1;
    // Owned by the tab view, and so gone with it.
    QPointer<QVariantAnimation> animation;
};

EditorTabs::EditorTabs(Document& document, DocumentTabBarManager& manager, std::function<void(const Uuid&)> rename,
                       QWidget* parent)
    : TrackableScrollArea(Qt::Horizontal, parent)
    , m_document(&document)
    , m_manager(&manager)
    , m_rename(std::move(rename))
{
    setObjectName(QStringLiteral("TabBar"));
    setAccessibleName(tr("Tab Bar"));
    // The selected tab takes the keyboard; the strip around it shows none.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layoutRow and fitRow set the row's width. A resizable row would be stretched by the scroll
    // area, and its scroll range would no longer follow from the tabs.
    setWidgetResizable(false);
    setFixedHeight(28);
    setAcceptDrops(true);
    m_row = new QWidget;
    m_row->setObjectName(QStringLiteral("TabRow"));
    setWidget(m_row);
    viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);

    // Children of the scroll area and not of the row, so they stay at the edges while the tabs
    // scroll beneath.
    m_leadingShadow = new OverflowShadow(true, this);
    m_trailingShadow = new OverflowShadow(false, this);
    connect(this, &TrackableScrollArea::offsetsChanged, this, &EditorTabs::updateShadows);

    m_scroll = new QVariantAnimation(this);
    m_scroll->setDuration(scrolling.durationMs);
    m_scroll->setEasingCurve(scrolling.easing);
    connect(m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { horizontalScrollBar()->setValue(value.toInt()); });
    // Arrived, the row keeps only the room past its tabs that the offset needs.
    connect(m_scroll, &QVariantAnimation::finished, this, [this] { fitRow(horizontalScrollBar()->value()); });

    connect(&manager, &DocumentTabBarManager::tabsChanged, this, &EditorTabs::tabsDidChange);
    connect(&manager, &DocumentTabBarManager::selectedTabChanged, this, [this] {
        // The stacking is redone for each signal, even when the selection turns out to be the same
        // tab and nothing scrolls.
        restack();
        // Another tab, or none where there was one: a write of the same tab
        // moves nothing.
        const DocumentTabBarItemPtr& selected = m_manager->selectedTab();
        const std::optional<Uuid> shown = selected ? std::optional(selected->id()) : std::nullopt;
        if (shown == m_shownSelection)
            return;
        m_shownSelection = shown;
        scrollSelectedTabIntoView(true);
    });
    // Remembered from the start, so that a later signal naming the same tab does not count as a
    // change.
    if (manager.selectedTab())
        m_shownSelection = manager.selectedTab()->id();
    m_reorder.setOpenedTabs({});
    // tabsDidChange compares against this count to tell an opened or closed tab from a reordering.
    m_lastTabCount = manager.tabs().size();
    QList<Uuid> ids;
    for (const DocumentTabBarItemPtr& tab : manager.tabs())
        ids.append(tab->id());
    m_reorder.setOpenedTabs(ids);
    syncTabViews();
    // Coming on screen: at once.
    QTimer::singleShot(0, this, [this] { scrollSelectedTabIntoView(false); });
}

EditorTabs::~EditorTabs()
{
    // The tabs go first, while the records of their motions they leave are
    // still there.
    delete takeWidget();
}

bool EditorTabs::isMoving(const EditorTabView* view) const
{
    // The map's key is a plain pointer; the cast serves the lookup only and nothing is changed
    // through it.
    return m_motions.count(const_cast<EditorTabView*>(view)) > 0;
}

QRect EditorTabs::placeOf(const Uuid& id) const
{
    const auto it = m_places.find(id);
    return it == m_places.end() ? QRect() : it->second;
}

// Follows the reorder state, which during a drag and until its commit can differ from the
// manager's order. Closed tabs that are still fading have left m_views and do not appear.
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
    // A committed drag ends here as well: the reorder state already has the order the manager now
    // publishes, so nothing is animated a second time.
    if (ids == m_reorder.openedTabs()) {
        // A rename re-publishes the same tabs: only the names change.
        syncTabViews();
        return;
    }
    // A tab opened or closed moves the row; a reordering or a replacement
    // puts the tabs in their places at once.
    const bool openedOrClosed = ids.size() != m_lastTabCount;
    // Going from 3 tabs to 4 animates. One of 3 tabs replaced by another leaves the count at 3 and
    // the row changes at once.
    m_lastTabCount = ids.size();
    m_reorder.setOpenedTabs(ids);
    syncTabViews(openedOrClosed ? std::optional(openOrClose) : std::nullopt);
    // The places are final as soon as syncTabViews returns, so the scroll aims at where the tab
    // will be, even if its view is still moving.
    QTimer::singleShot(scrollDelayMs, this, [this] { scrollSelectedTabIntoView(true); });
}

// Views of tabs that remain are moved from m_views to kept, and new tabs get new views there. What
// is left in m_views belongs to closed tabs. With a motion the new ones fade in and the closed
// ones fade out; without one both happen at once.
void EditorTabs::syncTabViews(const std::optional<RowMotion>& motion)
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
            connect(view, &EditorTabView::pressChanged, this, &EditorTabs::restack);
            connect(view->closeButton(), &EditorTabCloseButton::pressChanged, this,
                    [this](bool pressing) { m_reorder.closeButtonGestureActive = pressing; });
            // Both containers use the view's address as key. An entry left behind could be taken
            // for a later view created at the same address. Only the address is used, since the
            // view is already being destroyed.
            connect(view, &QObject::destroyed, this, [this, view] {
                m_motions.erase(view);
                m_entering.erase(view);
            });
            // Remembered until moveTab first places the view, which then starts it beside its
            // place and transparent.
            if (motion)
                m_entering.insert(view);
            // A child added to a parent that is already visible stays hidden until it is shown.
            view->show();
        }
        kept[tab->id()] = view;
        m_views.erase(tab->id());
    }
    for (auto& [id, view] : m_views) {
        // The place goes at once, even if the view still fades, so nothing scrolls to a closed tab
        // or measures it.
        m_places.erase(id);
        if (motion)
            fadeOut(view);
        else
            view->deleteLater();
    }
    m_views = std::move(kept);
    layoutRow(motion);
}

// The place stored for a tab leaves out the drag offset, and the target given to moveTab includes
// it. The tab named by atOnce skips the motion; a drag passes the tab under the pointer.
void EditorTabs::layoutRow(const std::optional<RowMotion>& motion, const std::optional<Uuid>& atOnce)
{
    double x = 0;
    for (EditorTabView* view : tabViews()) {
        const Uuid id = view->item()->id();
        const int width = view->sizeHint().width();
        const QRect place(qRound(x), 0, width, 28);
        m_places[id] = place;
        moveTab(view, place.translated(qRound(m_reorder.offset(id)), 0), id == atOnce ? std::nullopt : motion);
        // Neighbours share one point. Widths of 80, 60 and 70 give places at 0, 79 and 138, and
        // the extent below becomes 207 + 1 = 208, the end of the last tab.
        x += width - 1;
    }
    m_rowExtent = qMax(0, qCeil(x) + 1);
    // The room past the tabs stays until the row scrolls elsewhere.
    m_row->resize(std::max(m_rowExtent, std::min(m_row->width(), horizontalScrollBar()->value() + viewport()->width())), 28);
    // A newly created view lies above its older siblings, so the order is set again after each
    // layout.
    restack();
    measure();
    updateShadows();
}

// Without a motion the view jumps to its target. With one it starts from its present geometry and
// opacity, so a tab caught halfway turns towards the new target without a jump.
void EditorTabs::moveTab(EditorTabView* view, const QRect& target, const std::optional<RowMotion>& motion)
{
    const auto running = m_motions.find(view);
    // Taken out whichever branch follows, so a tab enters only once and later moves start from
    // where it stands.
    const bool entering = m_entering.erase(view) > 0;
    if (!motion) {
        // On its way there already: it arrives in its own time.
        if (running != m_motions.end() && running->second->to == target)
            return;
        if (running != m_motions.end()) {
            retire(running->second->animation);
            m_motions.erase(running);
        }
        setOpacity(view, 1);
        view->setGeometry(target);
        return;
    }
    auto next = std::make_unique<Motion>();
    // A new tab has no useful geometry yet; it slides in from insertionDistance to the left of its
    // target.
    next->from = entering ? target.translated(-insertionDistance, 0) : view->geometry();
    next->to = target;
    next->fromOpacity = entering ? 0 : opacityOf(view);
    next->toOpacity = 1;
    // The old animation's step points into the old Motion, which is freed when the map entry is
    // replaced below, so it must be stopped first.
    if (running != m_motions.end())
        retire(running->second->animation);
    auto* animation = new QVariantAnimation(view);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(motion->durationMs);
    animation->setEasingCurve(motion->easing);
    next->animation = animation;
    // A bare pointer to what the map owns: it holds as long as this entry is neither erased nor
    // replaced.
    Motion* state = next.get();
    m_motions[view] = std::move(next);
    const auto step = [view, state](double t) {
        view->setGeometry(interpolated(state->from, state->to, t));
        setOpacity(view, state->fromOpacity + (state->toOpacity - state->fromOpacity) * t);
    };
    connect(animation, &QVariantAnimation::valueChanged, view, [step](const QVariant& t) { step(t.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, [this, view, animation] {
        // Looked up again, because the entry may be gone or belong to a newer animation, whose
        // motion must not be ended here.
        const auto done = m_motions.find(view);
        if (done == m_motions.end() || done->second->animation != animation)
            return;
        const bool closing = done->second->toOpacity <= 0;
        m_motions.erase(done);
        retire(animation);
        if (closing)
            view->deleteLater();
        else
            setOpacity(view, 1);
    });
    // Puts the view at its starting point without waiting for the first tick, so a new tab does
    // not flash up opaque or elsewhere.
    step(0);
    animation->start();
}

// The view has left the row's order by now, so later layouts do not move it; it lives only until
// its fade ends.
void EditorTabs::fadeOut(EditorTabView* view)
{
    // A closed tab only fades where it stood; nothing reaches it meanwhile.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->setFocusPolicy(Qt::NoFocus);
    view->lower();
    auto* animation = new QVariantAnimation(view);
    // A tab closed halfway through its opening fades from the opacity it has, for instance 0.5,
    // and not from 1.
    animation->setStartValue(opacityOf(view));
    animation->setEndValue(0.0);
    animation->setDuration(openOrClose.durationMs);
    animation->setEasingCurve(openOrClose.easing);
    auto motion = std::make_unique<Motion>();
    motion->from = motion->to = view->geometry();
    motion->fromOpacity = opacityOf(view);
    motion->toOpacity = 0;
    if (const auto running = m_motions.find(view); running != m_motions.end())
        retire(running->second->animation);
    motion->animation = animation;
    m_motions[view] = std::move(motion);
    connect(animation, &QVariantAnimation::valueChanged, view,
            [view](const QVariant& opacity) { setOpacity(view, opacity.toDouble()); });
    // The motion's record is not erased here: the destroyed handler does that when the view goes,
    // and until then isMoving still answers true.
    connect(animation, &QVariantAnimation::finished, view, &QObject::deleteLater);
    animation->start();
}

void EditorTabs::restack()
{
    // Idle tabs below, then a pressed one, the selected one, and a dragged
    // one (unless it is the selected one) on top.
    const QList<EditorTabView*> views = tabViews();
    // Each raise puts a view above all raised before it, so the calls go from the lowest rank to
    // the highest.
    for (EditorTabView* view : views)
        if (view->isPressing())
            view->raise();
    EditorTabView* selected = m_manager && m_manager->selectedTab() ? tabView(m_manager->selectedTab()->id()) : nullptr;
    if (selected)
        selected->raise();
    if (const auto dragged = m_reorder.draggingTabId(); dragged && tabView(*dragged) && tabView(*dragged) != selected)
        tabView(*dragged)->raise();
}

void EditorTabs::measure()
{
    for (EditorTabView* view : tabViews()) {
        const Uuid id = view->item()->id();
        // The tab's place in the row (where it moves to, without the drag
        // offset), in global coordinates.
        const QRect place = placeOf(id);
        m_reorder.setTabWidth(id, place.width());
        m_reorder.setTabFrame(id, QRectF(m_row->mapToGlobal(place.topLeft()), QSizeF(place.size())));
    }
}

void EditorTabs::dragMoved(const Uuid& id, double startX, double x)
{
    // The pointer comes in global coordinates, and the row may have scrolled or the window moved
    // since the last layout, so the frames are taken afresh.
    measure();
    // True when the dragged tab has changed places with a neighbour. Then the others slide;
    // otherwise they get no motion, and moveTab leaves those still on their way to the same place
    // alone.
    const bool exchanged = m_reorder.dragChanged(id, startX, x);
    for (EditorTabView* view : tabViews()) {
        view->setDragUnderWay(true);
        view->setDragged(view->item()->id() == id);
    }
    // The passed neighbour moves over; the dragged tab stays under the pointer.
    layoutRow(exchanged ? std::optional(exchange) : std::nullopt, id);
}

void EditorTabs::dragReleased(const Uuid&)
{
    // Comes before layoutRow, which asks the reorder state for the tab's offset.
    m_reorder.dragEnded();
    // The dragged tab glides from under the pointer into its place.
    layoutRow(dragEnd);
    QPointer<EditorTabs> self(this);
    // The dragged look and the ban on close marks outlast the release, so they hold while the tab
    // glides home.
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
        // A tab closed between the release and this commit is no longer found and is left out.
        for (const Uuid& id : m_reorder.openedTabs()) {
            if (const DocumentTabBarItemPtr tab = m_manager->openTabWithId(id))
                order.append(tab);
        }
        m_manager->reorderTabs(order);
    });
}

void EditorTabs::scrollSelectedTabIntoView(bool animated)
{
    if (!m_manager || !m_manager->selectedTab())
        return;
    // The stored place is used and not the view's geometry, which may be in the middle of an
    // animation.
    const QRect place = placeOf(m_manager->selectedTab()->id());
    if (place.isNull())
        return;
    QScrollBar* bar = horizontalScrollBar();
    // From where the row is going, so that a scroll under way is not undone.
    const int current = m_scroll->state() == QAbstractAnimation::Running ? m_scroll->endValue().toInt() : bar->value();
    const int visible = viewport()->width();
    // Scrolls no further than needed. With offset 0 and 300 points visible, a tab from 250 to 350
    // asks for offset 50, before wholeTabOffset adjusts it. With offset 100, a tab starting at 40
    // brings the offset down to 40.
    int target = current;
    if (place.left() < current)
        target = place.left();
    else if (place.left() + place.width() > current + visible)
        target = wholeTabOffset(place.left() + place.width() - visible, place);
    // The scroll bar reaches only to the row's width less the visible width. A row of 350 with 300
    // visible stops at 50, so an offset of 79 needs the row widened to 379 before the clamp below.
    if (target > current)
        fitRow(target);
    // std::clamp requires that its upper bound is not under the lower one, which the inner max
    // ensures.
    target = std::clamp(target, bar->minimum(), std::max(bar->minimum(), bar->maximum()));
    if (target == current)
        return;
    m_scroll->stop();
    if (!animated) {
        bar->setValue(target);
        // Gives up room past the tabs that the new offset does not need. The animated way does
        // this when the scroll finishes.
        fitRow(target);
        return;
    }
    // Starts from the offset on screen, although the target was compared with the end of any
    // scroll under way.
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(target);
    m_scroll->start();
}

// Raises an offset that would cut through a tab to the start of the next one. With tabs of 80
// points starting at 0, 79 and 158, offset 50 becomes 79, provided the selected tab starts at 79
// or later; otherwise its own start would be pushed out of view, and the offset stays. An offset
// already on a tab's start is returned as it is.
int EditorTabs::wholeTabOffset(int offset, const QRect& selected) const
{
    for (const EditorTabView* view : tabViews()) {
        const QRect place = placeOf(view->item()->id());
        // Neighbours share their edge line: the next tab starts on this
        // one's last point.
        const int next = place.left() + place.width() - 1;
        if (place.left() < offset && offset < next)
            return next <= selected.left() ? next : offset;
    }
    return offset;
}

// At offset 0 the row is just as wide as its tabs. Otherwise it is at least wide enough for the
// offset to remain in range, as a narrower row would make the scroll bar jump back.
void EditorTabs::fitRow(int offset)
{
    const int needed = offset > 0 ? offset + viewport()->width() : 0;
    const int width = std::max(m_rowExtent, needed);
    if (width != m_row->width())
        m_row->resize(width, m_row->height());
}

void EditorTabs::updateShadows()
{
    const bool dark = tabBarPalette::isDark(palette());
    const int width = tabBarPalette::overflowShadowWidth(dark);
    // The bands are placed even when hidden, so they are right as soon as they show.
    m_leadingShadow->setGeometry(0, 0, width, height());
    m_trailingShadow->setGeometry(this->width() - width, 0, width, height());
    m_leadingShadow->setVisible(showsLeadingShadow());
    m_trailingShadow->setVisible(showsTrailingShadow());
    m_leadingShadow->raise();
    m_trailingShadow->raise();
}

void EditorTabs::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that the viewport has its new width when the shadows and the
    // scroll are worked out.
    TrackableScrollArea::resizeEvent(event);
    updateShadows();
    scrollSelectedTabIntoView(true);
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

// Qt asks again on each move, so this must give the same answer as the enter handler or the drop
// would be refused midway.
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
    // The copy is decoded above while the event's data is at hand. The document changes only on a
    // later turn of the event loop, after the drop handler has returned, and the guard covers a
    // strip closed in between.
    QPointer<EditorTabs> self(this);
    QTimer::singleShot(0, this, [self, copy] {
        if (self)
            self->dropChangeHistoryNode(copy);
    });
}

// Answers false, with nothing changed, when the document, the manager or the copy is missing.
bool EditorTabs::dropChangeHistoryNode(const FlowDataFramePtr& copy)
{
    if (!m_document || !m_manager || !copy)
        return false;
    // Stays empty when the document has no canvas, and the frame is then made without a visible
    // area.
    std::optional<QRectF> rect;
    if (DocumentCanvas* canvas = m_document->canvas())
        rect = canvas->visibleContentRect();
    const std::shared_ptr<DataFrame> frame = DataFrame::make(m_document, copy, rect);
    m_document->frameController(*frame);
    // With its undo, which the Edit menu names: undoing removes the copy and
    // closes its tab.
    m_document->itemsManager()->addItem({frame}, false);
    // Follows addItem, whose undo step it names.
    m_document->undoManager().setActionName(tr("Add Frame").toStdString());
    // The tab is opened last, when the document already holds the frame it shows.
    m_manager->openTab(DocumentTabBarItem::frame(*frame), false);
    return true;
}

} // namespace vorn
