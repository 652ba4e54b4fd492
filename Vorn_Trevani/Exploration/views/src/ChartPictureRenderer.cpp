#include "VornTrevani/ExplorationViews/ChartPictureRenderer.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"

#include "VornCharts/ChartPagePool.h"
#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QWebEngineView>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// A notice that means the chart will not draw its own rows.
bool stopsTheDraw(const std::optional<ExplorationDataNotice>& notice)
{
    return notice
        && (notice->kind == ExplorationDataNotice::Kind::pointLimit
            || notice->kind == ExplorationDataNotice::Kind::loadFailure
            || notice->kind == ExplorationDataNotice::Kind::missingDataset
            || notice->kind == ExplorationDataNotice::Kind::missingColumns);
}

// `done` on a later turn, so that no caller is called back from inside its own call.
void answerLater(QObject* context, std::function<void(QImage)> done, QImage picture = {})
{
    if (done)
        QTimer::singleShot(0, context, [done = std::move(done), picture = std::move(picture)] { done(picture); });
}

// How often the size and the zoom are checked until the page has taken them,
// and how often a picture of the wrong size is taken again.
constexpr int settleRetryMs = 20;
constexpr int photographRetryMs = 30;
constexpr int mostPhotographAttempts = 15;
// How long a frame the page has made takes to reach the view.
constexpr int frameArrivalMs = 50;

// Every pixel the same: a view nothing has reached yet.
bool isUniform(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (row[x] != first)
                return false;
    }
    return true;
}

} // namespace

// One drawing view and the chart it draws (none while idle).
struct ChartPictureRenderer::Slot {
    QPointer<charts::ChartView> view;
    ExplorationContentController* controller = nullptr;
    std::optional<Request> active;
    uint64_t job = 0;
    // The picture's size in points and in pixels, and the page's zoom.
    QSize points;
    QSize pixels;
    double scale = 1;
    // The page has laid itself out at `pixels` and `scale` (checked once per
    // size: a kept view keeps them).
    bool settled = false;
    // The page reported this job's chart mounted with its rows: a frame it
    // reports drawn after that may be the picture.
    bool mounted = false;
    // The page is being asked whether its last frame drawn is of this
    // chart; another frame reported meanwhile asks again.
    bool checking = false;
    bool drawnAgain = false;
    QTimer timeout;
    // The view's last picture: a grab that still shows it is too early.
    QImage lastPicture;
};

int ChartPictureRenderer::concurrencyFor(int poolSize)
{
    return std::clamp(poolSize / 2, 1, mostConcurrentDraws);
}

double ChartPictureRenderer::scaleFor(int pointWidth)
{
    return pointWidth * pictureScale <= maximumPictureWidth ? pictureScale : 1.0;
}

ChartPictureRenderer::ChartPictureRenderer(Document& document, QWidget* host, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_host(host)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(idleViewMs);
    connect(&m_idle, &QTimer::timeout, this, &ChartPictureRenderer::releaseIdleViews);
}

ChartPictureRenderer::~ChartPictureRenderer()
{
    // Nothing is left waiting: each request is told there is no picture.
    for (Request& request : m_waiting)
        if (request.done)
            request.done(QImage());
    for (const auto& slot : m_slots) {
        if (slot->active && slot->active->done)
            slot->active->done(QImage());
        release(*slot);
    }
}

int ChartPictureRenderer::viewCount() const noexcept
{
    return int(std::count_if(m_slots.begin(), m_slots.end(), [](const auto& slot) { return !slot->view.isNull(); }));
}

int ChartPictureRenderer::drawingCount() const noexcept
{
    return int(std::count_if(m_slots.begin(), m_slots.end(), [](const auto& slot) { return slot->active.has_value(); }));
}

void ChartPictureRenderer::render(const Uuid& chartId, QSizeF size, std::function<void(QImage)> done)
{
    const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
        [&](const Request& request) { return request.chartId == chartId; });
    if (waiting != m_waiting.end()) {
        answerLater(this, std::move(waiting->done));
        waiting->size = size;
        waiting->done = std::move(done);
    } else {
        m_waiting.push_back({chartId, size, std::move(done)});
    }
    QTimer::singleShot(0, this, &ChartPictureRenderer::startNext);
}

ChartPictureRenderer::Slot* ChartPictureRenderer::slotFor(uint64_t job) const
{
    for (const auto& slot : m_slots)
        if (slot->active && slot->job == job)
            return slot.get();
    return nullptr;
}

bool ChartPictureRenderer::isBeingDrawn(const Uuid& chartId) const
{
    return std::any_of(m_slots.begin(), m_slots.end(),
        [&](const auto& slot) { return slot->active && slot->active->chartId == chartId; });
}

void ChartPictureRenderer::startNext()
{
    const int limit = concurrencyFor(charts::chartPagePool().maxRetained());
    // A smaller pool since: idle views past the limit go.
    for (auto it = m_slots.begin(); int(m_slots.size()) > limit && it != m_slots.end();) {
        if ((*it)->active) {
            ++it;
            continue;
        }
        release(**it);
        it = m_slots.erase(it);
    }
    for (auto it = m_waiting.begin(); it != m_waiting.end() && drawingCount() < limit;) {
        if (isBeingDrawn(it->chartId)) {
            ++it;
            continue;
        }
        // An idle view already at the picture's size, else any idle view,
        // else a free slot, else a new one.
        const QSize points = it->size.toSize();
        const QSize pixels = points * scaleFor(points.width());
        const auto fit = [&](const Slot& candidate) {
            return candidate.active ? -1 : !candidate.view ? 0 : candidate.pixels == pixels ? 2 : 1;
        };
        Slot* slot = nullptr;
        for (const auto& candidate : m_slots)
            if (fit(*candidate) >= 0 && (!slot || fit(*candidate) > fit(*slot)))
                slot = candidate.get();
        if (!slot) {
            if (int(m_slots.size()) >= limit)
                break;
            m_slots.push_back(std::make_unique<Slot>());
            slot = m_slots.back().get();
            slot->timeout.setSingleShot(true);
            slot->timeout.setInterval(drawTimeoutMs);
        }
        Request request = std::move(*it);
        it = m_waiting.erase(it);
        begin(*slot, std::move(request));
        // begin may have ended a request at once (and so changed the line).
        it = m_waiting.begin();
    }
    if (drawingCount() > 0)
        m_idle.stop();
    else if (!m_slots.empty())
        m_idle.start();
}

void ChartPictureRenderer::begin(Slot& slot, Request request)
{
    slot.active = std::move(request);
    slot.job = ++m_job;
    slot.mounted = false;
    slot.checking = false;
    slot.drawnAgain = false;
    const uint64_t job = slot.job;
    const auto chart = m_document ? std::dynamic_pointer_cast<DataChart>(m_document->item(slot.active->chartId)) : nullptr;
    const QSize points = slot.active->size.toSize();
    // As root the web engine starts only with its sandbox turned off.
    if (!chart || !chart->chartSpecJSON() || !m_host || points.isEmpty() || !charts::chartWebEngineCanRun()) {
        finish(job, QImage(), true);
        return;
    }
    const double scale = scaleFor(points.width());
    const QSize pixels = points * scale;
    if (!slot.view) {
        // The page comes from the pool and goes back to it with the view.
        slot.view = new charts::ChartView(m_host);
        slot.view->setObjectName(QStringLiteral("ChartPictureView"));
        slot.view->setAttribute(Qt::WA_TransparentForMouseEvents);
        slot.settled = false;
    }
    if (slot.pixels != pixels || slot.scale != scale)
        slot.settled = false;
    slot.points = points;
    slot.pixels = pixels;
    slot.scale = scale;
    // Left of the host, outside what it shows (a web view is composed over
    // the widgets above it, so stacking alone would not hide it): it draws
    // where nobody sees it.
    slot.view->setGeometry(QRect(QPoint(-pixels.width() - 64, 0), pixels));
    slot.view->lower();
    slot.view->show();
    slot.timeout.disconnect(this);
    connect(&slot.timeout, &QTimer::timeout, this, [this, job] { finish(job, QImage(), false); });
    slot.timeout.start();
    if (slot.settled) {
        load(job);
        return;
    }
    const QPointer<ChartPictureRenderer> self(this);
    slot.view->core().whenRendererReady([self, job](bool ready) {
        if (!self || !self->slotFor(job))
            return;
        if (ready)
            self->settle(job);
        else
            self->finish(job, QImage(), false);
    });
}

void ChartPictureRenderer::settle(uint64_t job)
{
    Slot* slot = slotFor(job);
    charts::ChartWebPage* page = slot && slot->view ? slot->view->page() : nullptr;
    if (!page) {
        if (slot)
            finish(job, QImage(), false);
        return;
    }
    // The page lays the chart out at the size in points and draws it at the
    // scale's pixels: it must have taken both before the chart goes to it,
    // or the chart would draw once for the old layout and again for the new.
    if (page->zoomFactor() != slot->scale)
        page->setZoomFactor(slot->scale);
    const QString check = QStringLiteral("(window.devicePixelRatio === %1 && window.innerWidth === %2 && window.innerHeight === %3)")
                              .arg(QString::number(slot->scale, 'g', 17))
                              .arg(slot->points.width())
                              .arg(slot->points.height());
    const QPointer<ChartPictureRenderer> self(this);
    page->runJavaScript(check, [self, job](const QVariant& ok) {
        if (!self || !self->slotFor(job))
            return;
        if (ok.toBool()) {
            self->slotFor(job)->settled = true;
            self->load(job);
        } else {
            QTimer::singleShot(settleRetryMs, self, [self, job] {
                if (self)
                    self->settle(job);
            });
        }
    });
}

void ChartPictureRenderer::load(uint64_t job)
{
    Slot* slot = slotFor(job);
    if (!slot || !slot->view)
        return;
    const auto chart = m_document ? std::dynamic_pointer_cast<DataChart>(m_document->item(slot->active->chartId)) : nullptr;
    if (!chart || !chart->chartSpecJSON()) {
        finish(job, QImage(), true);
        return;
    }
    charts::ChartViewCore& core = slot->view->core();
    slot->controller = new ExplorationContentController(*m_document, chart, core, this);
    if (!slot->controller->chartCommit().liveChart() || stopsTheDraw(slot->controller->loading().notice())) {
        finish(job, QImage(), false);
        return;
    }
    // Each handler acts only for the chart it was made for: a frame of the
    // view's last chart is never this one's (its rows are mounted first, and
    // the page tells them by their data summary).
    connect(&core, &charts::ChartViewCore::didReceiveDataSummary, slot->controller, [this, job] {
        if (Slot* drawing = slotFor(job))
            drawing->mounted = true;
    });
    connect(&core, &charts::ChartViewCore::renderCompleted, slot->controller, [this, job] { drawn(job); });
    connect(&slot->controller->loading(), &ExplorationChartLoading::noticeChanged, slot->controller, [this, job] {
        if (Slot* drawing = slotFor(job); drawing && drawing->controller && stopsTheDraw(drawing->controller->loading().notice()))
            finish(job, QImage(), false);
    });
    slot->controller->loading().reloadLiveChart();
}

void ChartPictureRenderer::drawn(uint64_t job)
{
    Slot* slot = slotFor(job);
    charts::ChartWebPage* page = slot && slot->view ? slot->view->page() : nullptr;
    if (!page || !slot->mounted)
        return;
    if (slot->checking) {
        slot->drawnAgain = true;
        return;
    }
    slot->checking = true;
    slot->drawnAgain = false;
    // A frame reported after this chart's rows were mounted may still be of
    // a draw begun before (the view's last chart, drawn again as the view
    // was laid out): the page's last finished draw must have begun at the
    // mount or later. Then its frame has been made and is the view's.
    const QString check = QStringLiteral("(function(){var t=JSON.parse(window.__vornCharts.lastRenderTimings());"
                                         "return t.drawnAt-t.drawMs>=t.mountedAt-0.5;})()");
    const QPointer<ChartPictureRenderer> self(this);
    page->runJavaScript(check, [self, job](const QVariant& ok) {
        Slot* checked = self ? self->slotFor(job) : nullptr;
        if (!checked)
            return;
        checked->checking = false;
        if (ok.toBool()) {
            // The frame reaches the view a moment after the page has made it.
            QTimer::singleShot(frameArrivalMs, self, [self, job] {
                if (self)
                    self->photograph(job);
            });
        } else if (checked->drawnAgain) {
            self->drawn(job);
        }
    });
}

void ChartPictureRenderer::photograph(uint64_t job, int attempt)
{
    Slot* slot = slotFor(job);
    if (!slot || !slot->view)
        return;
    QImage picture = slot->view->webView()->grab().toImage();
    // A frame still on its way leaves the view as it was: blank, or the
    // picture of its last chart. Taken again a little later (a chart that
    // looks just like the last one is taken when the tries run out; a blank
    // view is no picture).
    const bool sized = picture.size() == slot->pixels;
    const bool blank = sized && isUniform(picture);
    const bool unchanged = sized && !blank && picture == slot->lastPicture;
    if (sized && !blank && (!unchanged || attempt >= mostPhotographAttempts)) {
        slot->lastPicture = picture;
        finish(job, std::move(picture), true);
        return;
    }
    if (attempt >= mostPhotographAttempts) {
        finish(job, QImage(), false);
        return;
    }
    const QPointer<ChartPictureRenderer> self(this);
    QTimer::singleShot(photographRetryMs, this, [self, job, attempt] {
        if (self)
            self->photograph(job, attempt + 1);
    });
}

void ChartPictureRenderer::finish(uint64_t job, QImage picture, bool reusable)
{
    Slot* slot = slotFor(job);
    if (!slot)
        return;
    slot->timeout.stop();
    slot->mounted = false;
    Request request = std::move(*slot->active);
    slot->active.reset();
    if (ExplorationContentController* controller = std::exchange(slot->controller, nullptr)) {
        controller->disconnect(this);
        if (slot->view)
            QObject::disconnect(&slot->view->core(), nullptr, controller, nullptr);
        if (reusable) {
            // Called from the view's own signal, never the controller's: it
            // goes now, so no load of it still under way can reach the view
            // once it draws another chart.
            delete controller;
        } else {
            // It may be inside its own signal here; its view goes with it.
            controller->deleteLater();
        }
    }
    // A view is kept only when nothing of its chart is still on the way to its page.
    const bool keep = reusable && slot->view
        && !slot->view->core().pendingSpec() && !slot->view->core().isDispatchInFlight();
    // The slot itself stays (it may be inside its own timer's signal): a
    // slot without a view makes a new one for its next chart.
    if (!keep)
        release(*slot);
    answerLater(this, std::move(request.done), std::move(picture));
    QTimer::singleShot(0, this, &ChartPictureRenderer::startNext);
}

void ChartPictureRenderer::release(Slot& slot)
{
    if (slot.controller)
        std::exchange(slot.controller, nullptr)->deleteLater();
    charts::ChartView* view = slot.view.data();
    slot.view.clear();
    slot.pixels = QSize();
    slot.settled = false;
    slot.lastPicture = QImage();
    if (!view)
        return;
    // The page goes back to the pool as a chart tab expects it.
    if (charts::ChartWebPage* page = view->page())
        page->setZoomFactor(1.0);
    view->hide();
    view->deleteLater();
}

void ChartPictureRenderer::releaseIdleViews()
{
    for (auto it = m_slots.begin(); it != m_slots.end();) {
        if ((*it)->active) {
            ++it;
            continue;
        }
        release(**it);
        it = m_slots.erase(it);
    }
}

} // namespace vorn
