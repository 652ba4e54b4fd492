/*
 * Runs a chart data load on a thread pool and reports its outcome by signals on the loader's own
 * thread. One load is active at a time: load() stops the one before it, and the token taken for
 * the new load lets handleOutcome() drop an outcome that arrives late. A load that finds too many
 * points leaves its request paused until it is taken, discarded or displaced by a later outcome.
 */
#include "VornTrevani/Exploration/ChartDataLoader.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Preview/PreviewEngine.h>

#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace vorn {

ChartDataLoader::ChartDataLoader(QThreadPool* pool, QObject* parent)
    : QObject(parent)
    , m_pool(pool ? pool : &backgroundPool())
{
}

ChartDataLoader::~ChartDataLoader()
{
    stopActive();
    replacePaused(std::nullopt);
}

void ChartDataLoader::stopActive()
{
    if (!m_active)
        return;
    m_active->request.resolve(false);
    // The worker shares this flag, so a run already under way can see it. An outcome it still
    // posts finds no matching active load.
    m_active->cancelled->store(true);
    if (const auto& input = m_active->request.input; input.engine && input.frame)
        input.engine->cancelTasks(*input.frame);
    m_active.reset();
}

void ChartDataLoader::replacePaused(std::optional<ChartDataRequest> request)
{
    // A paused edit that is replaced or dropped was not applied.
    if (m_paused)
        m_paused->resolve(false);
    m_paused = std::move(request);
}

void ChartDataLoader::load(ChartDataRequest request)
{
    emit willLoad();
    stopActive();
    const uint64_t token = ++m_token;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_active = Active {token, request, cancelled};
    QPointer<ChartDataLoader> self(this);
    const ChartDataLoadInput input = request.input;
    m_pool->start([self, token, input, cancelled] {
        ChartDataOutcome outcome = runChartDataLoad(input, *cancelled);
        if (!self)
            return;
        QMetaObject::invokeMethod(
            self.data(),
            [self, token, outcome = std::move(outcome)]() mutable {
                if (self)
                    self->handleOutcome(token, std::move(outcome));
            },
            Qt::QueuedConnection);
    });
}

void ChartDataLoader::cancel()
{
    // What the stopped load may have left cached for the frame goes too: a
    // person who cancels a load gets fresh rows on the next one. Another
    // frame's results stay.
    const std::optional<ChartDataLoadInput> stopped
        = m_active ? std::optional(m_active->request.input) : std::nullopt;
    // The input is copied above because this call clears the active load.
    stopActive();
    if (stopped && stopped->engine && stopped->frame)
        stopped->engine->engine.invalidateFrame(stopped->frame->record);
    ++m_token;
    emit didFinish();
}

void ChartDataLoader::handleOutcome(uint64_t token, ChartDataOutcome outcome)
{
    if (!m_active || m_active->token != token)
        return; // superseded or cancelled: already told false
    ChartDataRequest request = std::move(m_active->request);
    // Cleared before the signals go out, so a listener that calls load() from its slot does not
    // stop the load that just ended.
    m_active.reset();
    if (auto* data = std::get_if<ChartData>(&outcome)) {
        replacePaused(std::nullopt);
        emit didLoad(*data, request);
    } else if (const auto* tooMany = std::get_if<ChartDataTooManyPoints>(&outcome)) {
        replacePaused(request);
        emit didPause(tooMany->rowCount, request);
    } else {
        replacePaused(std::nullopt);
        emit didFail(request, QString::fromStdString(std::get<ChartDataUnavailable>(outcome).engineText));
        // A failed load applies no edit, whatever the listeners did.
        request.resolve(false);
    }
    emit didFinish();
}

std::optional<ChartDataRequest> ChartDataLoader::takePausedRequest()
{
    // Hands the request over without resolving it false, as replacePaused() would, so the answer
    // is now up to the caller.
    return std::exchange(m_paused, std::nullopt);
}

void ChartDataLoader::discardPausedRequest()
{
    replacePaused(std::nullopt);
}

} // namespace vorn
