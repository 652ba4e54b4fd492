#include "VornTrevani/CanvasViews/CanvasSurface.h"

#include "CanvasConnectionLayer.h"
#include "CanvasSelectionDragTool.h"
#include "CanvasViewAnimation.h"
#include "LiveContentScheduler.h"

#include "VornTrevani/Canvas/CanvasSelectionRules.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Canvas/ElementGeometry.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/DotGridBackground.h"
#include "VornTrevani/ControlsViews/KeyboardHelp.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vorn {

using Gesture = CanvasSelectionDragTool::Gesture;

CanvasSurface::CanvasSurface(Document& document, CanvasZoomController* zoom, QWidget* parent)
    : QGraphicsView(parent)
    , m_document(&document)
    , m_zoom(zoom)
{
    setObjectName(QStringLiteral("CanvasSurface"));
    enableSceneAccessibility(*this, QAccessible::Canvas, tr("Canvas"));
    setFocusPolicy(Qt::StrongFocus);
    auto* scene = new QGraphicsScene(0, 0, surfaceExtent, surfaceExtent, this);
    setScene(scene);
    // A card's control taking the keyboard or giving it back: the canvas's
    // focus ring goes or comes.
    connect(scene, &QGraphicsScene::focusItemChanged, viewport(), qOverload<>(&QWidget::update));
    // It shows only while nothing is chosen.
    connect(&document, &Document::selectionManagerChanged, viewport(), qOverload<>(&QWidget::update));
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    showDotGrid();
    setCacheMode(QGraphicsView::CacheBackground);
    m_connections = std::make_unique<CanvasConnectionLayer>(*this, document);
    m_pointer = std::make_unique<CanvasSelectionDragTool>(*this, *m_connections, document);
    m_liveContent = std::make_unique<LiveContentScheduler>(*this, *m_pointer, document);
    m_viewAnimation = std::make_unique<CanvasViewAnimation>(
        [this](const CanvasViewAnimation::View& view) { showView(view.scale, view.center); },
        [this] { viewAnimationEnded(); });
    connect(m_pointer.get(), &CanvasSelectionDragTool::dragCollisionChanged, this,
        &CanvasSurface::dragCollisionChanged);
    connect(m_pointer.get(), &CanvasSelectionDragTool::combineRequested, this, &CanvasSurface::combineRequested);
    connect(m_pointer.get(), &CanvasSelectionDragTool::cardsCarried, m_liveContent.get(),
        &LiveContentScheduler::retireLiveChart);
    connect(m_pointer.get(), &CanvasSelectionDragTool::connectingEnded, this, &CanvasSurface::showHover);
    // The gesture over, the chart in use may go live again.
    connect(m_pointer.get(), &CanvasSelectionDragTool::gestureEnded, m_liveContent.get(), [this] {
        QTimer::singleShot(0, m_liveContent.get(), &LiveContentScheduler::updateLiveChart);
    });
    connect(&document, &Document::itemsChanged, this, &CanvasSurface::reconcile);
    connect(&document, &Document::selectionManagerChanged, this, &CanvasSurface::showSelection);
    connect(&document, &Document::hoveredElementChanged, this, &CanvasSurface::showHover);
    m_connections->follow();
    reconcile();
    setZoomController(zoom);
}

// Out of line: the members' classes are complete here.
CanvasSurface::~CanvasSurface()
{
    // The scene, a child, goes after this object: its cards' live views,
    // closing, may still change the document's selection (a grid's columns
    // dropped), which must no longer reach the cards already gone.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
}

void CanvasSurface::setZoomController(CanvasZoomController* zoom)
{
    if (m_zoom)
        disconnect(m_zoom, nullptr, this, nullptr);
    m_zoom = zoom;
    if (m_zoom) {
        connect(m_zoom, &CanvasZoomController::zoomRequested, this, &CanvasSurface::animateZoomTo);
        connect(m_zoom, &CanvasZoomController::zoomLevelChanged, this, &CanvasSurface::applyZoom);
    }
    // Another document's state: whatever ran for the last one ends here.
    m_viewAnimation->stop();
    applyZoom();
    if (m_laidOut)
        jumpTo(m_zoom ? m_zoom->canvasCenter : QPointF(surfaceExtent / 2, surfaceExtent / 2));
}

CanvasZoomController* CanvasSurface::zoomController() const
{
    return m_zoom;
}

void CanvasSurface::storeCenter()
{
    if (m_zoom && m_laidOut)
        m_zoom->canvasCenter = visibleCanvasRect().center();
}

void CanvasSurface::changeEvent(QEvent* event)
{
    QGraphicsView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showDotGrid();
    // The selected cards' outline shows the canvas's focus in the active window.
    if (event->type() == QEvent::ActivationChange)
        viewport()->update();
}

bool CanvasSurface::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
        const bool backward = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier));
        const bool tab = backward || key->key() == Qt::Key_Tab;
        if (tab && modifiers == Qt::NoModifier && scene() && !scene()->focusItem() && enterChosenCard(!backward)) {
            event->accept();
            return true;
        }
        // A chosen card that holds no control taking the keys (a chart's):
        // Tab goes on past it, never into another card.
        if ((backward || (tab && chosenCardHoldsNoControl())) && modifiers == Qt::NoModifier && scene() && !scene()->focusItem()) {
            // Past the scene, to the stop before (or after) the canvas.
            QAbstractScrollArea::focusNextPrevChild(!backward);
            event->accept();
            return true;
        }
    }
    return QGraphicsView::event(event);
}

bool CanvasSurface::enterChosenCard(bool forward)
{
    const std::set<Uuid> chosen = m_pointer->selectedIds();
    if (chosen.size() != 1 || m_pointer->gesture() != Gesture::none)
        return false;
    const CanvasElementItem* card = element(*chosen.begin());
    QWidget* content = card ? card->content() : nullptr;
    QGraphicsProxyWidget* proxy = content ? content->graphicsProxyWidget() : nullptr;
    if (!proxy)
        return false;
    // The card's proxy hands the keyboard to the first (Tab) or the last
    // (Shift+Tab) control of its content's chain.
    proxy->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // A card with no control that takes the keys holds nothing: the
    // canvas's own Tab goes on as before.
    return contentHasKeyboard();
}

bool CanvasSurface::chosenCardHoldsNoControl() const
{
    const std::set<Uuid> chosen = m_pointer->selectedIds();
    if (chosen.size() != 1 || m_pointer->gesture() != Gesture::none)
        return false;
    const CanvasElementItem* card = element(*chosen.begin());
    if (!card)
        return false;
    QWidget* content = card->content();
    if (!content)
        return true;
    const QList<QWidget*> inside = content->findChildren<QWidget*>();
    return std::none_of(inside.begin(), inside.end(), [content](const QWidget* each) {
        return (each->focusPolicy() & Qt::TabFocus) && each->isEnabled() && each->isVisibleTo(content);
    });
}

void CanvasSurface::focusInEvent(QFocusEvent* event)
{
    QGraphicsView::focusInEvent(event);
    // Tab or Shift+Tab onto the canvas while the chosen card holds no
    // control: the canvas itself takes the keyboard, the card chosen, as
    // Tab left it (the scene would hand it to another card's control).
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byTab && scene() && scene()->focusItem() && chosenCardHoldsNoControl())
        scene()->setFocusItem(nullptr);
    viewport()->update();
}

void CanvasSurface::focusOutEvent(QFocusEvent* event)
{
    QGraphicsView::focusOutEvent(event);
    viewport()->update();
}

void CanvasSurface::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    m_liveContent->schedule();
}

void CanvasSurface::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    if (m_laidOut || viewport()->width() <= 1)
        return;
    m_laidOut = true;
    jumpTo(m_zoom ? m_zoom->canvasCenter : QPointF(surfaceExtent / 2, surfaceExtent / 2));
}

void CanvasSurface::jumpTo(QPointF center)
{
    centerOn(center);
    // Not a pan: what it shows goes live at once.
    m_liveContent->jumped();
}

void CanvasSurface::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // The ring stays at the edge: the scrolled picture moved it.
    if (showsFocusRing())
        viewport()->update();
    storeCenter();
    if (m_liveContent) // none yet while the constructor sets the scene
        m_liveContent->scrolled();
}

void CanvasSurface::revealElement(const Uuid& id)
{
    CanvasElementItem* target = element(id);
    if (!target || !m_document)
        return;
    if (animatesView()) {
        // A zoom under way still ends at its level, on the way to the card.
        const auto running = m_viewAnimation->target();
        const double scale = running ? running->scale : transform().m11();
        animateView(scale, target->frame().center(), scale != transform().m11() ? centerMs : 0, centerMs);
    } else {
        jumpTo(target->frame().center());
    }
    target->setZValue(m_document->nextZOrder());
    m_pointer->select({id});
    m_pointer->commitGeometry();
}

void CanvasSurface::applyZoom()
{
    const double scale = (m_zoom ? m_zoom->zoomLevel() : 100) / 100.0;
    // The animation under way brings the view to this level by itself.
    if (const auto target = m_viewAnimation->target(); target && target->scale == scale) {
        m_liveContent->schedule();
        return;
    }
    m_viewAnimation->stop();
    if (transform().m11() != scale) {
        // The live chart was drawn for the old scale: it leaves its picture.
        m_liveContent->retireLiveChart();
        m_liveContent->zoomChanged();
        setMagnification(scale);
    }
    m_liveContent->schedule();
}

bool CanvasSurface::animatesView() const
{
    return m_laidOut && isVisible();
}

void CanvasSurface::animateZoomTo(int level)
{
    // Hidden, the level's change applies at once (applyZoom).
    if (animatesView())
        animateView(level / 100.0, visibleCanvasRect().center(), zoomStepMs, 0);
}

void CanvasSurface::animateView(double scale, QPointF center, int scaleMs, int centerMs)
{
    const CanvasViewAnimation::View from{transform().m11(), visibleCanvasRect().center()};
    // Live cards draw their pictures until the zoom settles.
    m_animationScales = scale != from.scale;
    if (m_animationScales)
        m_liveContent->zoomChanged();
    m_viewAnimation->start(from, {scale, center}, scaleMs, centerMs);
    // The live chart leaves its picture for the way.
    m_liveContent->updateLiveChart();
}

void CanvasSurface::showView(double scale, QPointF center)
{
    if (transform().m11() != scale) {
        m_liveContent->zoomChanged();
        setMagnification(scale);
    }
    centerOn(center);
}

void CanvasSurface::viewAnimationEnded()
{
    // Not a pan: what it ends on goes live at once. The chart in use too,
    // unless the scale changed: a zoom lets the live chart go, as at once.
    m_liveContent->jumped();
    if (!m_animationScales)
        m_liveContent->updateLiveChart();
}

void CanvasSurface::interruptViewAnimation()
{
    if (!m_viewAnimation->isRunning())
        return;
    m_viewAnimation->stop();
    // The level said the target: it takes the scale the view stopped at, in
    // whole percents (the view follows that by a fraction of a percent).
    if (m_animationScales && m_zoom)
        m_zoom->setFittedZoomLevel(int(transform().m11() * 100 + 1e-9));
    m_liveContent->jumped();
}

bool CanvasSurface::isAnimatingView() const
{
    return m_viewAnimation->isRunning();
}

QAbstractAnimation& CanvasSurface::viewAnimation() const
{
    return m_viewAnimation->clock();
}

CanvasSurface::ViewAnimationDurations CanvasSurface::viewAnimationDurations() const
{
    return {m_viewAnimation->scaleDuration(), m_viewAnimation->centerDuration()};
}

void CanvasSurface::setMagnification(double scale)
{
    setTransform(QTransform::fromScale(scale, scale));
    showDotGrid();
}

void CanvasSurface::showDotGrid()
{
    const double scale = transform().m11();
    if (dotGridSpacing(scale) != m_dotGridSpacing || palette().cacheKey() != m_dotGridPalette) {
        m_dotGridSpacing = dotGridSpacing(scale);
        m_dotGridPalette = palette().cacheKey();
        setBackgroundBrush(dotGridBackground(palette(), scale));
    }
}

bool CanvasSurface::isReadable() const
{
    return isReadableScale(transform().m11());
}

bool CanvasSurface::showsFocusRing() const
{
    return hasFocus() && scene() && !scene()->focusItem() && m_pointer && m_pointer->selectedIds().empty();
}

void CanvasSurface::paintEvent(QPaintEvent* event)
{
    CanvasElementItem::beginPaintPass();
    QGraphicsView::paintEvent(event);
    // The chosen cards' outline shows the keyboard on the canvas; with none
    // chosen (and no card's control holding it) a ring round the canvas does.
    if (showsFocusRing())
        paintFocusRing(*viewport(), *this);
}

CanvasElementItem* CanvasSurface::element(const Uuid& id) const
{
    const auto it = m_elements.find(id);
    return it == m_elements.end() ? nullptr : it->second;
}

std::vector<CanvasElementItem*> CanvasSurface::elements() const
{
    std::vector<CanvasElementItem*> result;
    for (const auto& [id, element] : m_elements)
        result.push_back(element);
    return result;
}

QRectF CanvasSurface::visibleCanvasRect() const
{
    return mapToScene(viewport()->rect()).boundingRect();
}

void CanvasSurface::reconcile()
{
    Document* document = m_document.data();
    if (!document)
        return;
    std::set<Uuid> withView;
    for (const auto& [id, element] : m_elements)
        withView.insert(id);
    const ElementViewPlan plan = planElementViews(document->items(), withView, {});
    for (const Uuid& id : plan.toRemove) {
        delete m_elements[id];
        m_elements.erase(id);
    }
    for (const DocumentItemPtr& item : plan.toCreate) {
        auto* element = new CanvasElementItem(
            item->id(), item->type() == DocumentItemType::Frame, QString::fromStdString(item->name()));
        scene()->addItem(element);
        m_elements[item->id()] = element;
    }
    if (!plan.toCreate.empty() || !plan.toRemove.empty())
        m_liveContent->followCharts();
    // A gesture in progress keeps what the person is dragging.
    if (const auto gesture = m_pointer->gesture();
        gesture == Gesture::moving || gesture == Gesture::resizing)
        return;
    for (const auto& [id, element] : m_elements) {
        if (const DocumentItemPtr item = document->item(id)) {
            element->setFrame(item->rect());
            element->setZValue(item->zOrder());
            element->setTitle(QString::fromStdString(item->name()));
        }
    }
    showSelection();
    showHover();
    reconcileConnections();
    m_liveContent->schedule();
}

void CanvasSurface::placeElement(const Uuid& id, CopyMode mode)
{
    CanvasElementItem* target = element(id);
    if (!target || !m_document)
        return;
    target->setFrame(copyRect(visibleCanvasRect(), mode));
    target->setZValue(m_document->nextZOrder());
    m_pointer->select({id});
    m_pointer->commitGeometry();
}

void CanvasSurface::zoomToFit()
{
    QRectF united;
    for (const auto& [id, element] : m_elements)
        united = united.united(element->frame());
    if (united.isEmpty())
        return;
    // The cards with their margin inside the view less 2 pixels a side, as
    // a view's own fit measures it.
    const QRectF shown = united.adjusted(-20, -20, 20, 20);
    const QSizeF room = QRectF(viewport()->rect().adjusted(2, 2, -2, -2)).size();
    if (room.isEmpty())
        return;
    const double fitted = std::min(room.width() / shown.width(), room.height() / shown.height());
    // Whole percents, as the level is stored, rounded down so that all
    // still fit; below the gestures' 25 % when the cards need it.
    const int level = std::clamp(
        int(fitted * 100), CanvasZoomController::minimumFitZoomLevel, CanvasZoomController::maximumZoomLevel);
    if (animatesView()) {
        // Started first, so that the level's change finds it under way.
        animateView(level / 100.0, united.center(), fitScaleMs, centerMs);
        if (m_zoom)
            m_zoom->setFittedZoomLevel(level);
        return;
    }
    m_viewAnimation->stop();
    m_liveContent->zoomChanged();
    if (m_zoom)
        m_zoom->setFittedZoomLevel(level);
    setMagnification(level / 100.0);
    centerOn(united.center());
    m_liveContent->schedule();
}

bool CanvasSurface::contentHasKeyboard()
{
    QGraphicsItem* item = scene()->focusItem();
    if (!item)
        return false;
    const QGraphicsProxyWidget* proxy = item->isWidget() ? qobject_cast<QGraphicsProxyWidget*>(static_cast<QGraphicsWidget*>(item)) : nullptr;
    // Where the card sends its keys: the focused widget inside it, else its
    // content itself.
    const QWidget* inner = proxy && proxy->widget()
        ? (proxy->widget()->focusWidget() ? proxy->widget()->focusWidget() : proxy->widget())
        : nullptr;
    if (!proxy || (inner && inner->isVisible() && inner->isEnabled() && inner->focusPolicy() != Qt::NoFocus))
        return true;
    scene()->setFocusItem(nullptr);
    return false;
}

void CanvasSurface::keyPressEvent(QKeyEvent* event)
{
    const bool idle = m_pointer->gesture() == Gesture::none;
    const bool contentKeys = contentHasKeyboard();
    // A live frame view with the keyboard (its editor, a cell) takes Space.
    if (event->key() == Qt::Key_Space && idle && !contentKeys) {
        if (!event->isAutoRepeat())
            m_pointer->setSelectionTool(SelectionTool::drag);
        event->accept();
        return;
    }
    if (contentKeys || !idle) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const int key = event->key();
    if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        interruptViewAnimation();
        scrollByKey(key);
        event->accept();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        selectNeighbour(key == Qt::Key_Right, event->modifiers());
        event->accept();
        return;
    }
    if (const std::set<Uuid> selected = m_pointer->selectedIds();
        (key == Qt::Key_Return || key == Qt::Key_Enter) && selected.size() == 1) {
        requestRename(*selected.begin());
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void CanvasSurface::scrollByKey(int key)
{
    const int step = int(std::lround(keyScrollStep * transform().m11()));
    if (key == Qt::Key_Left || key == Qt::Key_Right)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + (key == Qt::Key_Left ? -step : step));
    else
        verticalScrollBar()->setValue(verticalScrollBar()->value() + (key == Qt::Key_Up ? -step : step));
}

void CanvasSurface::selectNeighbour(bool forward, Qt::KeyboardModifiers modifiers)
{
    Document* document = m_document.data();
    if (!document)
        return;
    std::vector<Uuid> visible;
    for (const DocumentItemPtr& item : document->items())
        if (!item->isHidden() && element(item->id()))
            visible.push_back(item->id());
    const auto next
        = neighbourSelection(visible, m_pointer->selectedIds(), forward, modifiers.testFlag(Qt::ShiftModifier));
    if (!next)
        return;
    if (modifiers.testFlag(Qt::AltModifier))
        revealElement(next->target);
    m_pointer->select(next->selection);
    element(next->target)->setZValue(document->nextZOrder());
    m_pointer->commitGeometry();
}

void CanvasSurface::requestRename(const Uuid& id)
{
    if (m_document)
        NotificationCenter::shared().post(NotificationNames::renameCanvasElement(), m_document.data(),
            {{QStringLiteral("id"), QString::fromStdString(id.toString())}});
}

void CanvasSurface::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && (m_pointer->selectionTool() == SelectionTool::drag || !contentHasKeyboard())) {
        if (!event->isAutoRepeat())
            m_pointer->setSelectionTool(SelectionTool::select);
        event->accept();
        return;
    }
    QGraphicsView::keyReleaseEvent(event);
}

void CanvasSurface::wheelEvent(QWheelEvent* event)
{
    // The wheel takes over from an animation where it is.
    interruptViewAnimation();
    if (!event->modifiers().testFlag(Qt::ControlModifier) || !m_zoom) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // A notch (120 eighths of a degree) is a scroll of 3, and the
    // magnification moves by a thirtieth of the scroll: a tenth a notch.
    const double scrolled = event->angleDelta().y() / 120.0 * 3;
    if (scrolled != 0)
        magnifyAbout(event->position(), gestureMagnification() + scrolled / 30);
    event->accept();
}

bool CanvasSurface::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::NativeGesture && m_zoom) {
        const auto* gesture = static_cast<const QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // Its value is the change of scale since the gesture's last event.
            magnifyAbout(gesture->position(), gestureMagnification() * (1 + gesture->value()));
            return true;
        }
    }
    return QGraphicsView::viewportEvent(event);
}

double CanvasSurface::gestureMagnification() const
{
    const int level = m_zoom ? m_zoom->zoomLevel() : CanvasZoomController::defaultZoomLevel;
    if (m_gestureMagnification && std::lround(*m_gestureMagnification * 100) == level)
        return *m_gestureMagnification;
    return level / 100.0;
}

void CanvasSurface::magnifyAbout(QPointF anchor, double magnification)
{
    if (!m_zoom || !std::isfinite(magnification))
        return;
    interruptViewAnimation();
    const QPoint at = anchor.toPoint();
    const QPointF canvasPoint = mapToScene(at);
    // Out of a fit below 25 %, a gesture zooms in from there, never out further.
    const double floor = std::min(CanvasZoomController::minimumZoomLevel, m_zoom->zoomLevel()) / 100.0;
    m_gestureMagnification = std::clamp(magnification, floor, CanvasZoomController::maximumZoomLevel / 100.0);
    m_zoom->setFittedZoomLevel(int(std::lround(*m_gestureMagnification * 100))); // clamped above
    // The scale changed about the middle of the view: the point scrolls back
    // under the pointer.
    const QPoint drift = mapFromScene(canvasPoint) - at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + drift.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + drift.y());
}

void CanvasSurface::showSelection()
{
    const std::set<Uuid> selected = m_pointer->selectedIds();
    for (const auto& [id, element] : m_elements)
        element->setShownSelected(selected.count(id) > 0);
    m_liveContent->updateLiveChart();
}

void CanvasSurface::showHover()
{
    const std::optional<Uuid> hovered = m_document ? m_document->hoveredElement() : std::nullopt;
    for (const auto& [id, element] : m_elements)
        element->setShownHovered(hovered == id);
    if (m_pointer->gesture() != Gesture::connecting)
        m_connections->showHandles(hovered);
    m_liveContent->updateLiveChart();
}

CanvasElementItem* CanvasSurface::elementAt(QPointF scenePoint) const
{
    // Front to back: the scene lists the topmost item first.
    for (QGraphicsItem* item : scene()->items(scenePoint))
        if (auto* element = dynamic_cast<CanvasElementItem*>(item); element && element->frame().contains(scenePoint))
            return element;
    return nullptr;
}

void CanvasSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF point = mapToScene(event->position().toPoint());
    const bool selecting = m_pointer->selectionTool() == SelectionTool::select;
    CanvasElementItem* target = event->button() == Qt::LeftButton && selecting ? elementAt(point) : nullptr;
    if (!target || target->isContentPoint(point) || m_pointer->resizeEdgeAt(*target, point)) {
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    revealElement(target->id());
    event->accept();
}

// --- The pointer: gestures, selection and hover

void CanvasSurface::mousePressEvent(QMouseEvent* event)
{
    // A press works on what is on screen: an animation stops where it is.
    interruptViewAnimation();
    if (!m_pointer->press(event))
        QGraphicsView::mousePressEvent(event);
}

void CanvasSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pointer->move(event))
        QGraphicsView::mouseMoveEvent(event);
}

void CanvasSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pointer->release(event))
        QGraphicsView::mouseReleaseEvent(event);
}

SelectionTool CanvasSurface::selectionTool() const noexcept
{
    return m_pointer->selectionTool();
}

void CanvasSurface::setSelectionTool(SelectionTool tool)
{
    m_pointer->setSelectionTool(tool);
}

const std::optional<DragCollision>& CanvasSurface::dragCollision() const noexcept
{
    return m_pointer->dragCollision();
}

// --- Connections

void CanvasSurface::reconcileConnections()
{
    m_connections->reconcile();
}

CanvasConnectionItem* CanvasSurface::connectionItem(const Uuid& connectionId) const
{
    return m_connections->item(connectionId);
}

std::vector<CanvasConnectionItem*> CanvasSurface::connectionItems() const
{
    return m_connections->items();
}

CanvasConnectionItem* CanvasSurface::connectionAt(QPointF scenePoint) const
{
    return m_connections->itemAt(scenePoint);
}

std::optional<Uuid> CanvasSurface::elementWithHandles() const noexcept
{
    return m_connections->elementWithHandles();
}

const std::set<std::pair<Uuid, CanvasEdge>>& CanvasSurface::connectedHandles() const noexcept
{
    return m_connections->connectedHandles();
}

QPainterPath CanvasSurface::handleBars() const
{
    return m_connections->handleBars();
}

QPainterPath CanvasSurface::connectionPreview() const
{
    return m_connections->connectionPreview();
}

// --- Live content

void CanvasSurface::setElementContentFactory(ElementContentFactory factory)
{
    m_liveContent->setElementContentFactory(std::move(factory));
}

void CanvasSurface::setChartPictureMaker(ChartPictureMaker maker)
{
    m_liveContent->setChartPictureMaker(std::move(maker));
}

void CanvasSurface::setLiveChartsEnabled(bool enabled)
{
    m_liveContent->setLiveChartsEnabled(enabled);
}

CanvasChartView* CanvasSurface::liveChart() const
{
    return m_liveContent->liveChart();
}

bool CanvasSurface::isZooming() const
{
    return m_liveContent->isZooming();
}

bool CanvasSurface::isScrolling() const
{
    return m_liveContent->isScrolling();
}

} // namespace vorn
