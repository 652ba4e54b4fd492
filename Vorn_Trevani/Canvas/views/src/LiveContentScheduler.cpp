#include "LiveContentScheduler.h"

#include "CanvasSelectionDragTool.h"

#include "VornTrevani/Canvas/LiveContentPlan.h"
#include "VornTrevani/CanvasViews/CanvasChartView.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/ChartPictureContent.h"
#include "VornCharts/Views/ChartView.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"

#include <VornCore/Preview/MaterializedFrame.h>

#include <QApplication>

#include <set>
#include <utility>
#include <vector>

namespace vorn {

LiveContentScheduler::LiveContentScheduler(CanvasSurface& surface, CanvasSelectionDragTool& pointer, Document& document)
    : m_surface(surface)
    , m_pointer(pointer)
    , m_document(&document)
{
    m_planTimer.setSingleShot(true);
    m_planTimer.setInterval(0);
    connect(&m_planTimer, &QTimer::timeout, this, &LiveContentScheduler::update);
    m_zoomSettle.setSingleShot(true);
    m_zoomSettle.setInterval(CanvasSurface::zoomSettleMs);
    connect(&m_zoomSettle, &QTimer::timeout, this, &LiveContentScheduler::zoomSettled);
    m_scrollRest.setSingleShot(true);
    m_scrollRest.setInterval(CanvasSurface::scrollRestMs);
    connect(&m_scrollRest, &QTimer::timeout, this, &LiveContentScheduler::schedule);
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
}

void LiveContentScheduler::setElementContentFactory(ElementContentFactory factory)
{
    m_contentFactory = std::move(factory);
    for (CanvasElementItem* element : m_surface.elements())
        element->clearContent();
    schedule();
}

void LiveContentScheduler::setChartPictureMaker(ChartPictureMaker maker)
{
    m_pictureMaker = std::move(maker);
    for (auto& [id, picture] : m_pictures)
        picture.drawnGeneration = 0;
    schedule();
}

void LiveContentScheduler::schedule()
{
    positionLiveChart();
    if ((m_contentFactory || m_pictureMaker) && !m_planTimer.isActive())
        m_planTimer.start();
}

void LiveContentScheduler::scrolled()
{
    if (m_surface.isLaidOut())
        m_scrollRest.start();
    schedule(); // places the live chart too
}

void LiveContentScheduler::jumped()
{
    m_scrollRest.stop();
    schedule();
}

void LiveContentScheduler::update()
{
    if (!m_surface.isLaidOut())
        return;
    updatePictures();
    updateFrameViews();
}

// --- Frames' live views

void LiveContentScheduler::updateFrameViews()
{
    // Making a frame's view costs a frame or more, and letting one go a good
    // part of one: the cards a pan or zoom brings near get theirs once it
    // rests, and only where a table can be read; the ones it leaves behind
    // keep theirs until then.
    // A canvas put away behind a tab makes no frame views: embedded while
    // it is hidden, a view can come up as a window of its own, over
    // whatever the person looks at. They are made when it shows again.
    if (!m_contentFactory || isScrolling() || !m_surface.isVisible())
        return;
    std::vector<LiveContentCandidate> candidates;
    std::set<Uuid> live;
    for (const CanvasElementItem* element : m_surface.elements()) {
        // Only frames: a web view misbehaves inside a proxy.
        if (!element->isFrame())
            continue;
        candidates.push_back({element->id(), element->frame()});
        if (element->content())
            live.insert(element->id());
    }
    const LiveContentPlan plan = planLiveContent(
        candidates, live, m_surface.visibleCanvasRect(), CanvasSurface::liveContentPerTurn);
    for (const Uuid& id : plan.toDrop)
        m_surface.element(id)->clearContent();
    if (isZooming() || !m_surface.isReadable())
        return;
    for (const Uuid& id : plan.toMake) {
        const ElementContent content = m_contentFactory(id);
        m_surface.element(id)->setContent(content.widget, content.dragBandHeight);
    }
    if (plan.morePending)
        schedule();
}

void LiveContentScheduler::zoomChanged()
{
    if (!m_zoomSettle.isActive())
        for (CanvasElementItem* element : m_surface.elements())
            element->setContentCached(true);
    m_zoomSettle.start();
}

void LiveContentScheduler::zoomSettled()
{
    const bool readable = m_surface.isReadable();
    for (CanvasElementItem* element : m_surface.elements())
        element->setContentCached(!readable);
    schedule();
}

// --- Charts' pictures

void LiveContentScheduler::followCharts()
{
    // The old context goes, and its connections with it.
    m_chartConnections = std::make_unique<QObject>();
    if (!m_document)
        return;
    for (auto it = m_pictures.begin(); it != m_pictures.end();)
        it = m_surface.element(it->first) ? std::next(it) : m_pictures.erase(it);
    for (const CanvasElementItem* element : m_surface.elements())
        if (const auto chart = std::dynamic_pointer_cast<DataChart>(m_document->item(element->id())))
            followChart(element->id(), chart);
}

void LiveContentScheduler::followChart(const Uuid& chartId, const std::shared_ptr<DataChart>& chart)
{
    ChartPicture& picture = m_pictures[chartId];
    if (picture.content.empty())
        picture.content = chartPictureContent(*chart);
    picture.dataset = chart->datasetFrameId();
    std::weak_ptr<DataChart> weak = chart;
    connect(chart.get(), &DataChart::chartChanged, m_chartConnections.get(), [this, weak, chartId] {
        const auto changed = weak.lock();
        const auto it = m_pictures.find(chartId);
        if (!changed || it == m_pictures.end())
            return;
        // Moving, renaming or restacking the card leaves its picture as it is.
        std::string content = chartPictureContent(*changed);
        if (content == it->second.content)
            return;
        it->second.content = std::move(content);
        it->second.dataset = changed->datasetFrameId();
        markPictureStale(chartId);
    });
}

void LiveContentScheduler::markPictureStale(const Uuid& chartId)
{
    const auto it = m_pictures.find(chartId);
    if (it == m_pictures.end())
        return;
    ++it->second.generation;
    schedule();
}

void LiveContentScheduler::updatePictures()
{
    // A card being resized waits for its final size.
    if (!m_pictureMaker || m_pointer.gesture() == CanvasSelectionDragTool::Gesture::resizing)
        return;
    const QRectF visible = m_surface.visibleCanvasRect();
    for (auto& [id, picture] : m_pictures) {
        const CanvasElementItem* card = m_surface.element(id);
        if (!card || picture.pendingRequest)
            continue;
        const QSizeF size = card->pictureSize();
        // Near the screen as a live frame is: within half of what is visible.
        const bool near = liveArea(visible, 0.5).intersects(card->frame());
        const bool drawn = picture.drawnGeneration == picture.generation && picture.drawnSize == size;
        if (near && !size.isEmpty() && !drawn)
            requestPicture(id, picture, size);
    }
}

void LiveContentScheduler::requestPicture(const Uuid& chartId, ChartPicture& picture, QSizeF size)
{
    const uint64_t request = picture.pendingRequest = ++m_lastPictureRequest;
    const uint64_t generation = picture.generation;
    QPointer<LiveContentScheduler> self(this);
    m_pictureMaker(chartId, size, [self, chartId, request, generation, size](QImage image) {
        if (self)
            self->pictureDrawn(chartId, request, generation, size, std::move(image));
    });
}

void LiveContentScheduler::pictureDrawn(
    const Uuid& chartId, uint64_t request, uint64_t generation, QSizeF size, QImage image)
{
    const auto it = m_pictures.find(chartId);
    if (it == m_pictures.end() || it->second.pendingRequest != request)
        return;
    it->second.pendingRequest = 0;
    it->second.drawnGeneration = generation;
    it->second.drawnSize = size;
    // A failed draw keeps the last picture.
    if (CanvasElementItem* card = m_surface.element(chartId); card && !image.isNull())
        card->setPicture(std::move(image));
    // A change meanwhile, or another size, draws again.
    schedule();
}

// --- The live chart

void LiveContentScheduler::setLiveChartsEnabled(bool enabled)
{
    m_liveChartsEnabled = enabled;
    if (!enabled)
        retireLiveChart();
    updateLiveChart();
}

CanvasChartView* LiveContentScheduler::liveChart() const
{
    return m_liveChart.data();
}

std::optional<Uuid> LiveContentScheduler::chartInUse() const
{
    const Document* document = m_document.data();
    // Only between gestures: a card being carried, resized or connected, or a
    // band being drawn, is the canvas's; so is a zoom or a reveal under way
    // (a web view drawn again for every frame would stutter it).
    const auto gesture = m_pointer.gesture();
    const bool idle = (gesture == CanvasSelectionDragTool::Gesture::none
                          || gesture == CanvasSelectionDragTool::Gesture::pressed)
        && !m_surface.isAnimatingView();
    if (!m_liveChartsEnabled || !document || !idle)
        return std::nullopt;
    const auto isChartCard = [&](const Uuid& id) {
        const CanvasElementItem* card = m_surface.element(id);
        return card && !card->isFrame() && std::dynamic_pointer_cast<DataChart>(document->item(id));
    };
    std::optional<Uuid> target;
    if (const auto hovered = document->hoveredElement(); hovered && isChartCard(*hovered))
        target = hovered;
    if (!target) {
        const std::set<Uuid> selected = m_pointer.selectedIds();
        if (selected.size() == 1 && isChartCard(*selected.begin()))
            target = *selected.begin();
    }
    // A chart whose card is out of sight is not worth a live view.
    if (target && !m_surface.visibleCanvasRect().intersects(m_surface.element(*target)->frame()))
        return std::nullopt;
    return target;
}

void LiveContentScheduler::updateLiveChart()
{
    const std::optional<Uuid> target = chartInUse();
    // A view that is editing the chart's name stays until the edit ends.
    if (m_liveChart && m_liveChart->isAncestorOf(QApplication::focusWidget()) && !target)
        return;
    if (m_liveChart && (!target || m_liveChart->chart()->id() != *target))
        retireLiveChart();
    if (target && !m_liveChart)
        showLiveChart(*target);
}

void LiveContentScheduler::showLiveChart(const Uuid& chartId)
{
    Document* document = m_document.data();
    auto chart = std::dynamic_pointer_cast<DataChart>(document->item(chartId));
    m_liveChart = new CanvasChartView(*document, chart, m_surface.viewport());
    const QPointer<LiveContentScheduler> self(this);
    connect(m_liveChart, &CanvasChartView::headerPressed, this, [self, chartId](Qt::KeyboardModifiers) {
        if (self && self->m_pointer.selectedIds() != std::set<Uuid> {chartId})
            self->m_pointer.select({chartId});
    });
    positionLiveChart();
    m_liveChart->show();
}

void LiveContentScheduler::positionLiveChart()
{
    if (!m_liveChart)
        return;
    const CanvasElementItem* card = m_surface.element(m_liveChart->chart()->id());
    if (!card) {
        retireLiveChart();
        return;
    }
    const double inset = CanvasElementItem::contentInset;
    const QRectF area = card->frame().adjusted(inset, inset, -inset, -inset);
    if (!m_surface.visibleCanvasRect().intersects(area)) {
        retireLiveChart();
        return;
    }
    m_liveChart->setMagnification(m_surface.transform().m11());
    m_liveChart->setGeometry(m_surface.mapFromScene(area).boundingRect());
}

void LiveContentScheduler::retireLiveChart()
{
    CanvasChartView* view = std::exchange(m_liveChart, nullptr).data();
    if (!view)
        return;
    const Uuid chartId = view->chart()->id();
    const CanvasElementItem* card = m_surface.element(chartId);
    // Out of sight while its picture is taken (the web view is composed over
    // the widgets above it, so only its place can hide it), then gone.
    view->move(-view->width() - 64, 0);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    view->retire();
    if (!card || !view->hasDrawnData()) {
        view->deleteLater();
        return;
    }
    // The page draws at a whole multiple of its size (a fractional zoom never
    // settles to the ratio asked): twice, or once for a view already large.
    const int shown = view->chartView()->width();
    const double width = shown * (shown * 2 <= 4096 ? 2 : 1);
    const QPointer<LiveContentScheduler> self(this);
    const QPointer<CanvasChartView> guard(view);
    view->takeSnapshot(width, [self, guard, chartId](QImage picture) {
        if (self && !picture.isNull()) {
            if (CanvasElementItem* drawn = self->m_surface.element(chartId))
                drawn->setPicture(std::move(picture));
        }
        if (guard)
            guard->deleteLater();
    });
}

} // namespace vorn
