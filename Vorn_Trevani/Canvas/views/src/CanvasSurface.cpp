#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/CanvasViews/ChartPictureContent.h"

#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Canvas/CanvasSelectionRules.h"
#include "VornTrevani/Canvas/ConnectionGeometry.h"
#include "VornTrevani/Canvas/ConnectionHandles.h"
#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Canvas/EdgeScrolling.h"
#include "VornTrevani/Canvas/ElementGeometry.h"
#include "VornTrevani/Canvas/LiveContentPlan.h"
#include "VornTrevani/CanvasViews/CanvasChartView.h"
#include "VornCharts/Views/ChartView.h"
#include "VornTrevani/CanvasViews/CanvasConnectionItem.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/DotGridBackground.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>

namespace vorn {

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
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    showDotGrid();
    setCacheMode(QGraphicsView::CacheBackground);
    m_band = scene->addRect(QRectF());
    QColor fill = palette().color(QPalette::Highlight);
    fill.setAlphaF(0.15);
    m_band->setBrush(fill);
    m_band->setPen(QPen(palette().color(QPalette::Highlight), 0));
    m_band->setZValue(std::numeric_limits<double>::max());
    m_band->hide();
    // Curves and handles above every card (cards stack by z-order values
    // that only grow), the band above them.
    constexpr double chromeZ = std::numeric_limits<double>::max() / 2;
    m_handles = scene->addPath(QPainterPath(), Qt::NoPen, palette().color(QPalette::Mid));
    m_handles->setZValue(chromeZ + 1);
    m_connectionPreview = scene->addPath(QPainterPath(),
        QPen(palette().color(QPalette::Highlight), 2, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    m_connectionPreview->setZValue(chromeZ + 1);
    m_liveContentTimer.setSingleShot(true);
    m_liveContentTimer.setInterval(0);
    connect(&m_liveContentTimer, &QTimer::timeout, this, &CanvasSurface::updateLiveContent);
    m_zoomSettle.setSingleShot(true);
    m_zoomSettle.setInterval(zoomSettleMs);
    connect(&m_zoomSettle, &QTimer::timeout, this, &CanvasSurface::zoomSettled);
    m_scrollRest.setSingleShot(true);
    m_scrollRest.setInterval(scrollRestMs);
    connect(&m_scrollRest, &QTimer::timeout, this, &CanvasSurface::scheduleLiveContent);
    connect(&document, &Document::itemsChanged, this, &CanvasSurface::reconcile);
    connect(&document, &Document::selectionManagerChanged, this, &CanvasSurface::showSelection);
    connect(&document, &Document::hoveredElementChanged, this, &CanvasSurface::showHover);
    connect(&document, &Document::managersReplaced, this, &CanvasSurface::followConnections);
    // New rows of a chart's dataset, or its failure, draw its picture again.
    // A new step alone does not: its rows (or its error) come with the
    // computation it starts, and drawing on both drew every chart twice.
    connect(&document, &Document::frameStateChanged, this, [this](const Uuid& frameId, FrameChanges changes) {
        if (!(changes & (FrameChange::preview | FrameChange::schema | FrameChange::error)) || !m_document)
            return;
        for (const auto& [id, picture] : m_pictures)
            if (picture.dataset == frameId)
                markPictureStale(id);
    });
    followConnections();
    reconcile();
    setZoomController(zoom);
}

void CanvasSurface::setZoomController(CanvasZoomController* zoom)
{
    if (m_zoom)
        disconnect(m_zoom, nullptr, this, nullptr);
    m_zoom = zoom;
    if (m_zoom)
        connect(m_zoom, &CanvasZoomController::zoomLevelChanged, this, &CanvasSurface::applyZoom);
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
}

void CanvasSurface::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    scheduleLiveContent();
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
    m_scrollRest.stop();
    scheduleLiveContent();
}

void CanvasSurface::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    storeCenter();
    if (m_laidOut)
        m_scrollRest.start();
    scheduleLiveContent(); // places the live chart too
}

void CanvasSurface::setElementContentFactory(ElementContentFactory factory)
{
    m_contentFactory = std::move(factory);
    for (const auto& [id, element] : m_elements)
        element->clearContent();
    scheduleLiveContent();
}

void CanvasSurface::setChartPictureMaker(ChartPictureMaker maker)
{
    m_pictureMaker = std::move(maker);
    for (auto& [id, picture] : m_pictures)
        picture.drawnGeneration = 0;
    scheduleLiveContent();
}

void CanvasSurface::scheduleLiveContent()
{
    positionLiveChart();
    if ((m_contentFactory || m_pictureMaker) && !m_liveContentTimer.isActive())
        m_liveContentTimer.start();
}

void CanvasSurface::followCharts()
{
    // The old context goes, and its connections with it.
    m_chartConnections = std::make_unique<QObject>();
    if (!m_document)
        return;
    for (auto it = m_pictures.begin(); it != m_pictures.end();)
        it = element(it->first) ? std::next(it) : m_pictures.erase(it);
    for (const auto& [id, element] : m_elements) {
        const auto chart = std::dynamic_pointer_cast<DataChart>(m_document->item(id));
        if (!chart)
            continue;
        ChartPicture& picture = m_pictures[id];
        if (picture.content.empty())
            picture.content = chartPictureContent(*chart);
        picture.dataset = chart->datasetFrameId();
        std::weak_ptr<DataChart> weak = chart;
        connect(chart.get(), &DataChart::chartChanged, m_chartConnections.get(), [this, weak, chartId = id] {
            const auto changed = weak.lock();
            const auto it = m_pictures.find(chartId);
            if (!changed || it == m_pictures.end())
                return;
            std::string content = chartPictureContent(*changed);
            if (content == it->second.content)
                return;
            it->second.content = std::move(content);
            it->second.dataset = changed->datasetFrameId();
            markPictureStale(chartId);
        });
    }
}

void CanvasSurface::markPictureStale(const Uuid& chartId)
{
    const auto it = m_pictures.find(chartId);
    if (it == m_pictures.end())
        return;
    ++it->second.generation;
    scheduleLiveContent();
}

void CanvasSurface::updatePictures()
{
    // A card being resized waits for its final size.
    if (!m_pictureMaker || m_gesture == Gesture::resizing)
        return;
    const QRectF visible = visibleCanvasRect();
    for (auto& [id, picture] : m_pictures) {
        CanvasElementItem* card = element(id);
        if (!card || picture.pendingRequest)
            continue;
        const QSizeF size = card->pictureSize();
        // Near the screen as a live frame is: within half of what is visible.
        const bool near = liveArea(visible, 0.5).intersects(card->frame());
        if (!near || size.isEmpty() || (picture.drawnGeneration == picture.generation && picture.drawnSize == size))
            continue;
        const uint64_t request = picture.pendingRequest = ++m_lastPictureRequest;
        const uint64_t generation = picture.generation;
        QPointer<CanvasSurface> self(this);
        m_pictureMaker(id, size, [self, chartId = id, request, generation, size](QImage image) {
            if (!self)
                return;
            const auto it = self->m_pictures.find(chartId);
            if (it == self->m_pictures.end() || it->second.pendingRequest != request)
                return;
            it->second.pendingRequest = 0;
            it->second.drawnGeneration = generation;
            it->second.drawnSize = size;
            if (CanvasElementItem* drawn = self->element(chartId); drawn && !image.isNull())
                drawn->setPicture(std::move(image));
            // A change meanwhile, or another size, draws again.
            self->scheduleLiveContent();
        });
    }
}

void CanvasSurface::updateLiveContent()
{
    if (!m_laidOut)
        return;
    updatePictures();
    // Making a frame's view costs a frame or more, and letting one go a good
    // part of one: the cards a pan or zoom brings near get theirs once it
    // rests, and only where a table can be read; the ones it leaves behind
    // keep theirs until then.
    // A canvas put away behind a tab makes no frame views: embedded while
    // it is hidden, a view can come up as a window of its own, over
    // whatever the person looks at. They are made when it shows again.
    if (!m_contentFactory || isScrolling() || !isVisible())
        return;
    std::vector<LiveContentCandidate> candidates;
    std::set<Uuid> live;
    for (const auto& [id, element] : m_elements) {
        // Only frames: a web view misbehaves inside a proxy.
        if (!element->isFrame())
            continue;
        candidates.push_back({id, element->frame()});
        if (element->content())
            live.insert(id);
    }
    const LiveContentPlan plan = planLiveContent(candidates, live, visibleCanvasRect(), liveContentPerTurn);
    for (const Uuid& id : plan.toDrop)
        element(id)->clearContent();
    if (isZooming() || !isReadable())
        return;
    for (const Uuid& id : plan.toMake) {
        const ElementContent content = m_contentFactory(id);
        element(id)->setContent(content.widget, content.dragBandHeight);
    }
    if (plan.morePending)
        scheduleLiveContent();
}

void CanvasSurface::revealElement(const Uuid& id)
{
    CanvasElementItem* target = element(id);
    if (!target || !m_document)
        return;
    jumpTo(target->frame().center());
    target->setZValue(m_document->nextZOrder());
    select({id});
    commitGeometry();
}

void CanvasSurface::applyZoom()
{
    const double scale = (m_zoom ? m_zoom->zoomLevel() : 100) / 100.0;
    if (transform().m11() != scale) {
        // The live chart was drawn for the old scale: it leaves its picture.
        retireLiveChart();
        zoomChanged();
        setMagnification(scale);
    }
    scheduleLiveContent();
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

void CanvasSurface::zoomChanged()
{
    if (!m_zoomSettle.isActive())
        for (const auto& [id, element] : m_elements)
            element->setContentCached(true);
    m_zoomSettle.start();
}

void CanvasSurface::zoomSettled()
{
    const bool readable = isReadable();
    for (const auto& [id, element] : m_elements)
        element->setContentCached(!readable);
    scheduleLiveContent();
}

bool CanvasSurface::isReadable() const
{
    return isReadableScale(transform().m11());
}

void CanvasSurface::paintEvent(QPaintEvent* event)
{
    CanvasElementItem::beginPaintPass();
    QGraphicsView::paintEvent(event);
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
        followCharts();
    // A gesture in progress keeps what the person is dragging.
    if (m_gesture == Gesture::moving || m_gesture == Gesture::resizing)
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
    scheduleLiveContent();
}

void CanvasSurface::followConnections()
{
    if (m_connectionsSource)
        disconnect(m_connectionsSource, nullptr, this, nullptr);
    CanvasConnections* connections = m_document ? canvasConnections(*m_document) : nullptr;
    m_connectionsSource = connections;
    if (connections)
        connect(connections, &CanvasConnections::changed, this, [this](CanvasConnectionChanges changes) {
            if (changes & CanvasConnectionChange::list)
                reconcileConnections();
        });
    reconcileConnections();
}

void CanvasSurface::reconcileConnections()
{
    const CanvasConnections* connections = m_document ? canvasConnections(*m_document) : nullptr;
    std::set<Uuid> stored;
    if (connections)
        for (const CanvasConnection& connection : connections->connections()) {
            if (!element(connection.dataFrameId) || !element(connection.dataChartId) || stored.count(connection.id))
                continue;
            stored.insert(connection.id);
            CanvasConnectionItem*& item = m_connections[connection.id];
            const bool made = !item;
            if (made) {
                item = new CanvasConnectionItem(connection);
                item->setZValue(std::numeric_limits<double>::max() / 2);
                scene()->addItem(item);
            }
            item->setMode(connection.mode);
            if (made)
                item->popArrows();
        }
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (stored.count(it->first)) {
            ++it;
        } else {
            delete it->second;
            it = m_connections.erase(it);
        }
    }
    frameConnections();
}

void CanvasSurface::frameConnections()
{
    const CanvasConnections* connections = m_document ? canvasConnections(*m_document) : nullptr;
    if (!connections)
        return;
    // A handle stays shown on each edge a connection ends on.
    m_connectedHandles.clear();
    for (const CanvasConnection& connection : connections->connections())
        if (CanvasConnectionItem* item = connectionItem(connection.id))
            if (const CanvasElementItem* frame = element(connection.dataFrameId))
                if (const CanvasElementItem* chart = element(connection.dataChartId)) {
                    item->setEnds(frame->frame(), chart->frame());
                    m_connectedHandles.emplace(frame->id(), item->sourceEdge());
                    m_connectedHandles.emplace(chart->id(), item->targetEdge());
                }
    showHandles(m_handlesOf);
}

QPainterPath CanvasSurface::handleBars() const
{
    return m_handles->path();
}

std::optional<std::pair<Uuid, CanvasEdge>> CanvasSurface::connectedHandleAt(QPointF scenePoint) const
{
    if (elementAt(scenePoint))
        return std::nullopt;
    for (const auto& [id, edge] : m_connectedHandles)
        if (const CanvasElementItem* card = element(id); card && connectionHandleAt(card->frame(), scenePoint) == edge)
            return std::pair {id, edge};
    return std::nullopt;
}

CanvasConnectionItem* CanvasSurface::connectionItem(const Uuid& connectionId) const
{
    const auto it = m_connections.find(connectionId);
    return it == m_connections.end() ? nullptr : it->second;
}

std::vector<CanvasConnectionItem*> CanvasSurface::connectionItems() const
{
    std::vector<CanvasConnectionItem*> items;
    for (const auto& [id, item] : m_connections)
        items.push_back(item);
    return items;
}

CanvasConnectionItem* CanvasSurface::connectionAt(QPointF scenePoint) const
{
    for (QGraphicsItem* item : scene()->items(scenePoint))
        if (auto* connection = dynamic_cast<CanvasConnectionItem*>(item))
            return connection;
    return nullptr;
}

bool CanvasSurface::hasHandles(const CanvasElementItem& element) const
{
    // Connections join frames and charts; only those offer handles.
    const DocumentItemPtr item = m_document ? m_document->item(element.id()) : nullptr;
    return item && (item->type() == DocumentItemType::Frame || item->type() == DocumentItemType::Exploration);
}

void CanvasSurface::showHandles(std::optional<Uuid> elementId)
{
    QPainterPath bars;
    for (const auto& [id, edge] : m_connectedHandles)
        if (const CanvasElementItem* card = element(id))
            bars.addRoundedRect(connectionHandleRect(card->frame(), edge), 3, 3);
    const CanvasElementItem* target = elementId ? element(*elementId) : nullptr;
    if (!target || !hasHandles(*target) || !m_document || !canvasConnections(*m_document)) {
        m_handlesOf.reset();
        m_handles->setPath(bars);
        return;
    }
    m_handlesOf = elementId;
    for (CanvasEdge edge : connectionHandleEdges)
        bars.addRoundedRect(connectionHandleRect(target->frame(), edge), 3, 3);
    m_handles->setPath(bars);
}

void CanvasSurface::finishConnecting(QPointF scenePoint)
{
    m_connectionPreview->setPath(QPainterPath());
    CanvasConnections* connections = m_document ? canvasConnections(*m_document) : nullptr;
    const CanvasElementItem* target = elementAt(scenePoint);
    if (!connections || !target || target->id() == m_pressedId)
        return;
    // A frame and a chart not yet connected; anything else is refused.
    if (!connections->connectElements(m_pressedId, target->id()))
        QApplication::beep();
}

void CanvasSurface::placeElement(const Uuid& id, CopyMode mode)
{
    CanvasElementItem* target = element(id);
    if (!target || !m_document)
        return;
    target->setFrame(copyRect(visibleCanvasRect(), mode));
    target->setZValue(m_document->nextZOrder());
    select({id});
    commitGeometry();
}

void CanvasSurface::zoomToFit()
{
    QRectF united;
    for (const auto& [id, element] : m_elements)
        united = united.united(element->frame());
    if (united.isEmpty())
        return;
    zoomChanged();
    fitInView(united.adjusted(-20, -20, 20, 20), Qt::KeepAspectRatio);
    // Whole percents within the canvas's range, as the level is stored.
    const int level = std::clamp(int(transform().m11() * 100), CanvasZoomController::minimumZoomLevel,
        CanvasZoomController::maximumZoomLevel);
    if (m_zoom)
        m_zoom->setZoomLevel(level);
    setMagnification(level / 100.0);
    centerOn(united.center());
    scheduleLiveContent();
}

void CanvasSurface::setSelectionTool(SelectionTool tool)
{
    if (m_tool == tool)
        return;
    m_tool = tool;
    viewport()->setCursor(tool == SelectionTool::drag ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void CanvasSurface::keyPressEvent(QKeyEvent* event)
{
    // A live frame view with the keyboard (its editor, a cell) takes Space.
    if (event->key() == Qt::Key_Space && m_gesture == Gesture::none && !scene()->focusItem()) {
        if (!event->isAutoRepeat())
            setSelectionTool(SelectionTool::drag);
        event->accept();
        return;
    }
    if (scene()->focusItem() || m_gesture != Gesture::none) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    const int key = event->key();
    if (ctrl && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down)) {
        const double scale = transform().m11();
        const int step = int(std::lround(keyScrollStep * scale));
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + (key == Qt::Key_Left ? -step : step));
        else
            verticalScrollBar()->setValue(verticalScrollBar()->value() + (key == Qt::Key_Up ? -step : step));
        event->accept();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        selectNeighbour(key == Qt::Key_Right, event->modifiers());
        event->accept();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selectedIds().size() == 1) {
        requestRename(*selectedIds().begin());
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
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
    const auto next = neighbourSelection(visible, selectedIds(), forward, modifiers.testFlag(Qt::ShiftModifier));
    if (!next)
        return;
    if (modifiers.testFlag(Qt::AltModifier))
        revealElement(next->target);
    select(next->selection);
    element(next->target)->setZValue(document->nextZOrder());
    commitGeometry();
}

void CanvasSurface::requestRename(const Uuid& id)
{
    if (m_document)
        NotificationCenter::shared().post(NotificationNames::renameCanvasElement(), m_document.data(),
            {{QStringLiteral("id"), QString::fromStdString(id.toString())}});
}

void CanvasSurface::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && (m_tool == SelectionTool::drag || !scene()->focusItem())) {
        if (!event->isAutoRepeat())
            setSelectionTool(SelectionTool::select);
        event->accept();
        return;
    }
    QGraphicsView::keyReleaseEvent(event);
}

void CanvasSurface::wheelEvent(QWheelEvent* event)
{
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
    const QPoint at = anchor.toPoint();
    const QPointF canvasPoint = mapToScene(at);
    m_gestureMagnification = std::clamp(magnification, CanvasZoomController::minimumZoomLevel / 100.0,
        CanvasZoomController::maximumZoomLevel / 100.0);
    m_zoom->setZoomLevel(int(std::lround(*m_gestureMagnification * 100)));
    // The scale changed about the middle of the view: the point scrolls back
    // under the pointer.
    const QPoint drift = mapFromScene(canvasPoint) - at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + drift.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + drift.y());
}

std::set<Uuid> CanvasSurface::selectedIds() const
{
    const Document* document = m_document.data();
    if (!document || !std::holds_alternative<CanvasItemsSelection>(document->selectionManager().selection))
        return {};
    return document->selectionManager().selectedItemIds();
}

void CanvasSurface::select(const std::set<Uuid>& ids)
{
    if (Document* document = m_document.data(); document && ids != selectedIds())
        document->updateSelectionManager([&](DocumentSelectionManager& manager) { manager.select(ids); });
}

void CanvasSurface::showSelection()
{
    const std::set<Uuid> selected = selectedIds();
    for (const auto& [id, element] : m_elements)
        element->setShownSelected(selected.count(id) > 0);
    updateLiveChart();
}

void CanvasSurface::updateHover(QPointF scenePoint)
{
    Document* document = m_document.data();
    if (!document)
        return;
    const std::optional<Uuid>& hovered = document->hoveredElement();
    // Reaching for a handle just outside the card keeps the card hovered.
    if (m_handlesOf && hovered == m_handlesOf)
        if (const CanvasElementItem* shown = element(*m_handlesOf);
            shown && connectionHandleAt(shown->frame(), scenePoint) && !elementAt(scenePoint))
            return;
    if (const CanvasElementItem* under = elementAt(scenePoint)) {
        if (hovered != under->id())
            document->setHoveredElement(under->id());
    } else if (hovered && element(*hovered)) {
        document->setHoveredElement(std::nullopt);
    }
}

void CanvasSurface::showHover()
{
    const std::optional<Uuid> hovered = m_document ? m_document->hoveredElement() : std::nullopt;
    for (const auto& [id, element] : m_elements)
        element->setShownHovered(hovered == id);
    if (m_gesture != Gesture::connecting)
        showHandles(hovered);
    updateLiveChart();
}

CanvasElementItem* CanvasSurface::elementAt(QPointF scenePoint) const
{
    // Front to back: the scene lists the topmost item first.
    for (QGraphicsItem* item : scene()->items(scenePoint))
        if (auto* element = dynamic_cast<CanvasElementItem*>(item); element && element->frame().contains(scenePoint))
            return element;
    return nullptr;
}

std::optional<ResizableEdge> CanvasSurface::resizeEdgeAt(const CanvasElementItem& element, QPointF p) const
{
    const double grip = resizeGrip / transform().m11();
    const QRectF frame = element.frame();
    const bool left = p.x() - frame.left() < grip, right = frame.right() - p.x() < grip;
    // Along the header the drag that carries the card comes first: its top
    // border there is only the card's margin (a zoomed-out card's header is
    // a few pixels high, and the grip would take most of it), while the
    // corners keep their whole grip.
    const bool header = element.headerBand().contains(p) && !left && !right;
    const bool top = p.y() - frame.top() < (header ? std::min(grip, CanvasElementItem::contentInset) : grip);
    const bool bottom = frame.bottom() - p.y() < grip;
    if (top && left)
        return ResizableEdge::topLeading;
    if (top && right)
        return ResizableEdge::topTrailing;
    if (bottom && left)
        return ResizableEdge::bottomLeading;
    if (bottom && right)
        return ResizableEdge::bottomTrailing;
    if (left)
        return ResizableEdge::leading;
    if (right)
        return ResizableEdge::trailing;
    if (top)
        return ResizableEdge::top;
    if (bottom)
        return ResizableEdge::bottom;
    return std::nullopt;
}

bool CanvasSurface::raiseIfCovered(CanvasElementItem& element)
{
    const bool covered = std::any_of(m_elements.begin(), m_elements.end(),
        [&](const auto& entry) { return entry.second != &element && entry.second->zValue() >= element.zValue(); });
    if (covered && m_document)
        element.setZValue(m_document->nextZOrder());
    return covered;
}

void CanvasSurface::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_document) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    if (m_tool == SelectionTool::drag) {
        m_panning = true;
        m_panFrom = event->position().toPoint();
        viewport()->setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    const QPointF point = mapToScene(event->position().toPoint());
    const bool extending = event->modifiers().testFlag(Qt::ShiftModifier);
    m_pressPoint = m_lastPoint = point;
    m_collision.reset();
    if (const CanvasElementItem* withHandles = m_handlesOf ? this->element(*m_handlesOf) : nullptr;
        withHandles && !elementAt(point) && connectionHandleAt(withHandles->frame(), point)) {
        scene()->setFocusItem(nullptr);
        m_pressedId = withHandles->id();
        m_gesture = Gesture::connecting;
        event->accept();
        return;
    }
    // A handle shown on a connected edge is one to drag from as well.
    if (const auto connected = connectedHandleAt(point)) {
        scene()->setFocusItem(nullptr);
        m_pressedId = connected->first;
        m_handlesOf = connected->first;
        m_gesture = Gesture::connecting;
        event->accept();
        return;
    }
    if (const CanvasConnectionItem* curve = connectionAt(point)) {
        m_pressedConnection = curve->connectionId();
        m_gesture = Gesture::clickingConnection;
        event->accept();
        return;
    }
    CanvasElementItem* element = elementAt(point);
    if (!element) {
        scene()->setFocusItem(nullptr);
        m_gesture = Gesture::band;
        m_selectedAtBandStart = selectedIds();
        if (!extending)
            select({});
        event->accept();
        return;
    }
    m_pressedId = element->id();
    if (element->isContentPoint(point) && !resizeEdgeAt(*element, point)) {
        // A press in a live frame view works that view (cells, scrolling,
        // its editor); the element is still selected and brought forward.
        if (const auto next = selectionAfterClick(selectedIds(), element->id(), extending))
            select(*next);
        if (raiseIfCovered(*element))
            commitGeometry();
        m_gesture = Gesture::none;
        QGraphicsView::mousePressEvent(event);
        return;
    }
    // Anything else on the canvas takes the keyboard back from a live view.
    scene()->setFocusItem(nullptr);
    // The element touched last is in front, and stays so once saved.
    raiseIfCovered(*element);
    m_resizeEdge = resizeEdgeAt(*element, point);
    if (m_resizeEdge) {
        const std::set<Uuid> selected = selectedIds();
        m_resizeStarts.clear();
        if (selected.count(element->id())) {
            for (const Uuid& id : selected)
                if (const CanvasElementItem* target = this->element(id))
                    m_resizeStarts[id] = target->frame();
        } else {
            m_resizeStarts[element->id()] = element->frame();
        }
        m_gesture = Gesture::resizing;
    } else {
        if (const auto next = selectionAfterClick(selectedIds(), element->id(), extending))
            select(*next);
        m_gesture = Gesture::pressed;
    }
    event->accept();
}

void CanvasSurface::moveSelection(QPointF delta)
{
    retireLiveChart();
    const std::set<Uuid> selected = selectedIds();
    std::vector<CollisionCandidate> candidates;
    for (const auto& [id, element] : m_elements) {
        if (selected.count(id))
            element->setPos(element->pos() + delta);
        else
            candidates.push_back({id, element->frame(), element->isFrame()});
    }
    frameConnections();
    std::optional<DragCollision> collision;
    if (const CanvasElementItem* dragged = element(m_pressedId))
        collision = findDragCollision({dragged->id(), dragged->frame(), dragged->isFrame()}, candidates);
    if (collision != m_collision) {
        m_collision = collision;
        emit dragCollisionChanged();
    }
}

void CanvasSurface::resizeTargets(QPointF point, bool symmetric)
{
    retireLiveChart();
    for (const auto& [id, start] : m_resizeStarts)
        if (CanvasElementItem* target = element(id))
            if (const auto frame = resizedFrame(start, *m_resizeEdge, symmetric, point - m_pressPoint))
                target->setFrame(*frame);
    frameConnections();
}

void CanvasSurface::mouseMoveEvent(QMouseEvent* event)
{
    if (m_panning) {
        const QPoint now = event->position().toPoint();
        const QPoint moved = now - std::exchange(m_panFrom, now);
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
        event->accept();
        return;
    }
    if (m_gesture == Gesture::none || !(event->buttons() & Qt::LeftButton)) {
        if (event->buttons() == Qt::NoButton)
            updateHover(mapToScene(event->position().toPoint()));
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    const QPointF point = mapToScene(event->position().toPoint());
    switch (m_gesture) {
    case Gesture::pressed:
        m_gesture = Gesture::moving;
        [[fallthrough]];
    case Gesture::moving: {
        moveSelection(point - m_lastPoint);
        // Near the edge of what is visible the canvas scrolls on, carrying
        // the selection so that it stays under the pointer.
        const QRectF visible = visibleCanvasRect();
        const QPointF origin = edgeScrolledOrigin(point, visible, sceneRect().size());
        if (const QPointF scrolled = origin - visible.topLeft(); !scrolled.isNull()) {
            const double scale = transform().m11();
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(scrolled.x() * scale)));
            verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(scrolled.y() * scale)));
            const QPointF moved = visibleCanvasRect().topLeft() - visible.topLeft();
            moveSelection(moved);
            m_lastPoint = point + moved;
            event->accept();
            return;
        }
        break;
    }
    case Gesture::resizing:
        resizeTargets(point, event->modifiers().testFlag(Qt::ControlModifier));
        break;
    case Gesture::band: {
        m_band->setRect(QRectF(m_pressPoint, point).normalized());
        m_band->show();
        std::vector<SelectableElement> selectable;
        for (const auto& [id, element] : m_elements)
            selectable.push_back({id, element->frame()});
        select(selectionInBand(
            selectable, m_pressPoint, point, event->modifiers().testFlag(Qt::ShiftModifier), m_selectedAtBandStart));
        break;
    }
    case Gesture::connecting:
        if (const CanvasElementItem* source = element(m_pressedId)) {
            const ConnectionCurve curve = connectionCurve(source->frame(), QRectF(point, QSizeF(0, 0)));
            QPainterPath path(curve.start);
            path.cubicTo(curve.control1, curve.control2, point);
            m_connectionPreview->setPath(path);
        }
        updateHover(point);
        break;
    case Gesture::clickingConnection:
    case Gesture::none: break;
    }
    m_lastPoint = point;
    event->accept();
}

void CanvasSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPointF point = mapToScene(event->position().toPoint());
    CanvasElementItem* target = event->button() == Qt::LeftButton && m_tool == SelectionTool::select
        ? elementAt(point) : nullptr;
    if (!target || target->isContentPoint(point) || resizeEdgeAt(*target, point)) {
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    revealElement(target->id());
    event->accept();
}

void CanvasSurface::commitGeometry()
{
    Document* document = m_document.data();
    if (!document)
        return;
    std::vector<ElementGeometry> geometry;
    for (const auto& [id, element] : m_elements)
        geometry.push_back({id, element->frame(), element->zValue()});
    applyElementGeometry(*document, geometry);
}

void CanvasSurface::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_panning && event->button() == Qt::LeftButton) {
        m_panning = false;
        viewport()->setCursor(m_tool == SelectionTool::drag ? Qt::OpenHandCursor : Qt::ArrowCursor);
        event->accept();
        return;
    }
    if (event->button() != Qt::LeftButton || m_gesture == Gesture::none) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const Gesture finished = std::exchange(m_gesture, Gesture::none);
    if (finished == Gesture::connecting) {
        finishConnecting(mapToScene(event->position().toPoint()));
        showHover();
        event->accept();
        return;
    }
    // The gesture over, the chart in use may go live again.
    QTimer::singleShot(0, this, &CanvasSurface::updateLiveChart);
    if (finished == Gesture::clickingConnection) {
        // A click on a curve switches it between read and read & write.
        const CanvasConnectionItem* curve = connectionAt(mapToScene(event->position().toPoint()));
        if (CanvasConnections* connections = m_document ? canvasConnections(*m_document) : nullptr;
            connections && curve && curve->connectionId() == m_pressedConnection)
            connections->toggleConnectionMode(m_pressedConnection);
        event->accept();
        return;
    }
    m_band->hide();
    if (finished == Gesture::band && m_band->rect().isNull() && m_document)
        m_document->updateSelectionManager([](DocumentSelectionManager& manager) { manager.selection = UnsetSelection{}; });
    m_band->setRect(QRectF());
    if (finished == Gesture::pressed || finished == Gesture::moving || finished == Gesture::resizing)
        commitGeometry();
    if (const std::optional<DragCollision> collision = std::exchange(m_collision, std::nullopt)) {
        emit dragCollisionChanged();
        if (const auto combination = combinationFor(*collision))
            emit combineRequested(*combination);
    }
    m_resizeStarts.clear();
    event->accept();
}

} // namespace vorn

namespace vorn {

void CanvasSurface::setLiveChartsEnabled(bool enabled)
{
    m_liveChartsEnabled = enabled;
    if (!enabled)
        retireLiveChart();
    updateLiveChart();
}

CanvasChartView* CanvasSurface::liveChart() const
{
    return m_liveChart.data();
}

void CanvasSurface::updateLiveChart()
{
    Document* document = m_document.data();
    std::optional<Uuid> target;
    // Only between gestures: a card being carried, resized or connected, or a
    // band being drawn, is the canvas's.
    const bool idle = m_gesture == Gesture::none || m_gesture == Gesture::pressed;
    if (m_liveChartsEnabled && document && idle) {
        const auto isChartCard = [&](const Uuid& id) {
            const CanvasElementItem* card = element(id);
            return card && !card->isFrame() && std::dynamic_pointer_cast<DataChart>(document->item(id));
        };
        if (const auto hovered = document->hoveredElement(); hovered && isChartCard(*hovered))
            target = hovered;
        if (!target) {
            const std::set<Uuid> selected = selectedIds();
            if (selected.size() == 1 && isChartCard(*selected.begin()))
                target = *selected.begin();
        }
        // A chart whose card is out of sight is not worth a live view.
        if (target && !visibleCanvasRect().intersects(element(*target)->frame()))
            target.reset();
    }
    // A view that is editing the chart's name stays until the edit ends.
    if (m_liveChart && m_liveChart->isAncestorOf(QApplication::focusWidget()) && !target)
        return;
    if (m_liveChart && (!target || m_liveChart->chart()->id() != *target))
        retireLiveChart();
    if (!target || m_liveChart)
        return;
    auto chart = std::dynamic_pointer_cast<DataChart>(document->item(*target));
    m_liveChart = new CanvasChartView(*document, chart, viewport());
    const QPointer<CanvasSurface> self(this);
    const Uuid chartId = *target;
    connect(m_liveChart, &CanvasChartView::headerPressed, this, [self, chartId](Qt::KeyboardModifiers) {
        if (self && self->selectedIds() != std::set<Uuid> {chartId})
            self->select({chartId});
    });
    positionLiveChart();
    m_liveChart->show();
}

void CanvasSurface::positionLiveChart()
{
    if (!m_liveChart)
        return;
    CanvasElementItem* card = element(m_liveChart->chart()->id());
    if (!card) {
        retireLiveChart();
        return;
    }
    const double inset = CanvasElementItem::contentInset;
    const QRectF area = card->frame().adjusted(inset, inset, -inset, -inset);
    if (!visibleCanvasRect().intersects(area)) {
        retireLiveChart();
        return;
    }
    m_liveChart->setMagnification(transform().m11());
    m_liveChart->setGeometry(mapFromScene(area).boundingRect());
}

void CanvasSurface::retireLiveChart()
{
    CanvasChartView* view = std::exchange(m_liveChart, nullptr).data();
    if (!view)
        return;
    const Uuid chartId = view->chart()->id();
    CanvasElementItem* card = element(chartId);
    // Out of sight while its picture is taken (the web view is composed over
    // the widgets above it, so only its place can hide it), then gone.
    view->move(-view->width() - 64, 0);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!card || !view->hasDrawnData()) {
        view->deleteLater();
        return;
    }
    // The page draws at a whole multiple of its size (a fractional zoom never
    // settles to the ratio asked): twice, or once for a view already large.
    const int shown = view->chartView()->width();
    const double width = shown * (shown * 2 <= 4096 ? 2 : 1);
    const QPointer<CanvasSurface> self(this);
    const QPointer<CanvasChartView> guard(view);
    view->takeSnapshot(width, [self, guard, chartId](QImage picture) {
        if (self && !picture.isNull()) {
            if (CanvasElementItem* drawn = self->element(chartId))
                drawn->setPicture(std::move(picture));
        }
        if (guard)
            guard->deleteLater();
    });
}

} // namespace vorn
