#include "CanvasViewAnimation.h"

#include <QEasingCurve>

#include <algorithm>
#include <utility>

namespace vorn {

namespace {

// The desktop's usual ease-in-out: a gentle start, a long soft landing.
const QEasingCurve& ease()
{
    static const QEasingCurve curve = [] {
        QEasingCurve made(QEasingCurve::BezierSpline);
        made.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
        return made;
    }();
    return curve;
}

// How far along a part lasting `durationMs` is after `elapsedMs`: exactly 1
// from its end on, so the last frame is the target itself.
double progress(int elapsedMs, int durationMs)
{
    if (durationMs <= 0 || elapsedMs >= durationMs)
        return 1;
    return ease().valueForProgress(std::max(0, elapsedMs) / double(durationMs));
}

} // namespace

CanvasViewAnimation::CanvasViewAnimation(std::function<void(const View&)> show, std::function<void()> finished)
    : m_show(std::move(show))
    , m_finished(std::move(finished))
{
    // The clock runs linearly; each part eases by its own duration.
    m_clock.setStartValue(0.0);
    m_clock.setEndValue(1.0);
    connect(&m_clock, &QVariantAnimation::valueChanged, this, &CanvasViewAnimation::showFrame);
    connect(&m_clock, &QAbstractAnimation::finished, this, [this] {
        m_show(m_to);
        m_finished();
    });
}

void CanvasViewAnimation::start(const View& from, const View& to, int scaleMs, int centerMs)
{
    m_clock.stop();
    m_from = from;
    m_to = to;
    m_scaleMs = scaleMs;
    m_centerMs = centerMs;
    m_clock.setDuration(std::max({scaleMs, centerMs, 1}));
    m_clock.start();
}

void CanvasViewAnimation::stop()
{
    m_clock.stop();
}

bool CanvasViewAnimation::isRunning() const
{
    // Paused is still under way: it goes on from its frame.
    return m_clock.state() != QAbstractAnimation::Stopped;
}

std::optional<CanvasViewAnimation::View> CanvasViewAnimation::target() const
{
    if (!isRunning())
        return std::nullopt;
    return m_to;
}

CanvasViewAnimation::View CanvasViewAnimation::frameAt(
    const View& from, const View& to, int scaleMs, int centerMs, int elapsedMs)
{
    const double scaled = progress(elapsedMs, scaleMs);
    const double moved = progress(elapsedMs, centerMs);
    return {scaled >= 1 ? to.scale : from.scale + (to.scale - from.scale) * scaled,
        moved >= 1 ? to.center : from.center + (to.center - from.center) * moved};
}

void CanvasViewAnimation::showFrame()
{
    if (isRunning())
        m_show(frameAt(m_from, m_to, m_scaleMs, m_centerMs, m_clock.currentTime()));
}

} // namespace vorn
