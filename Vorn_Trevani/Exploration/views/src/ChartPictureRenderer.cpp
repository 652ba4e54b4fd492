#include "VornTrevani/ExplorationViews/ChartPictureRenderer.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"

#include "VornCharts/Views/ChartView.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// A notice that means the chart will not draw its rows.
bool stopsTheDraw(const std::optional<ExplorationDataNotice>& notice)
{
    return notice
        && (notice->kind == ExplorationDataNotice::Kind::pointLimit
            || notice->kind == ExplorationDataNotice::Kind::loadFailure);
}

// `done` on a later turn, so that no caller is called back from inside its own call.
void answerLater(QObject* context, std::function<void(QImage)> done, QImage picture = {})
{
    if (done)
        QTimer::singleShot(0, context, [done = std::move(done), picture = std::move(picture)] { done(picture); });
}

} // namespace

ChartPictureRenderer::ChartPictureRenderer(Document& document, QWidget* host, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_host(host)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(drawTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(QImage()); });
}

ChartPictureRenderer::~ChartPictureRenderer()
{
    // Nothing is left waiting: each request is told there is no picture.
    for (Request& request : m_waiting)
        if (request.done)
            request.done(QImage());
    if (m_active && m_active->done)
        m_active->done(QImage());
    delete m_controller;
    delete m_view.data();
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

void ChartPictureRenderer::startNext()
{
    if (m_active || m_waiting.empty())
        return;
    m_active = std::move(m_waiting.front());
    m_waiting.pop_front();
    ++m_job;
    const auto chart = m_document ? std::dynamic_pointer_cast<DataChart>(m_document->item(m_active->chartId)) : nullptr;
    const QSize size = m_active->size.toSize();
    // As root the web engine starts only with its sandbox turned off.
    if (!chart || !chart->chartSpecJSON() || !m_host || size.isEmpty() || !charts::chartWebEngineCanRun()) {
        finish(QImage());
        return;
    }
    // A view of its own for each chart: the page comes from the pool and goes
    // back to it, and no draw of the last chart can be taken for this one.
    m_view = new charts::ChartView(m_host);
    m_view->setObjectName(QStringLiteral("ChartPictureView"));
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Left of the host, outside what it shows (a web view is composed over
    // the widgets above it, so stacking alone would not hide it): it draws,
    // and grows for the picture, where nobody sees it.
    m_view->setGeometry(QRect(QPoint(-int(std::ceil(size.width() * pictureScale)) - 64, 0), size));
    m_view->lower();
    m_view->show();
    m_controller = new ExplorationContentController(*m_document, chart, m_view->core(), this);
    if (!m_controller->chartCommit().liveChart()) {
        finish(QImage());
        return;
    }
    // Each handler acts only for the chart it was made for: the view and the
    // controller of a finished chart go on a later turn.
    const uint64_t job = m_job;
    connect(&m_view->core(), &charts::ChartViewCore::renderCompleted, m_controller, [this, job] {
        if (job == m_job)
            photograph();
    });
    connect(m_controller, &ExplorationContentController::noticeChanged, m_controller, [this, job] {
        if (job == m_job && m_controller && stopsTheDraw(m_controller->notice()))
            finish(QImage());
    });
    m_timeout.start();
    m_controller->reloadLiveChart();
}

void ChartPictureRenderer::photograph()
{
    if (!m_active || !m_view || m_photographing)
        return;
    m_photographing = true;
    const double width = std::min(m_active->size.width() * pictureScale, double(maximumPictureWidth));
    QPointer<ChartPictureRenderer> self(this);
    m_view->takeSnapshot(width, [self, job = m_job](QImage picture) {
        if (self && job == self->m_job)
            self->finish(std::move(picture));
    });
}

void ChartPictureRenderer::finish(QImage picture)
{
    if (!m_active)
        return;
    m_timeout.stop();
    m_photographing = false;
    Request request = std::move(*m_active);
    m_active.reset();
    // The controller and the view may be inside their own signals here.
    if (m_controller) {
        m_controller->disconnect(this);
        std::exchange(m_controller, nullptr)->deleteLater();
    }
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
        m_view.clear();
    }
    answerLater(this, std::move(request.done), std::move(picture));
    QTimer::singleShot(0, this, &ChartPictureRenderer::startNext);
}

} // namespace vorn
