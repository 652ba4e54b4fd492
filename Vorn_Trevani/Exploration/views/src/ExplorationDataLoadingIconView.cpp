/*
 * Draws a small looping animation that passes through four miniature charts. A timer only asks for
 * repaints: paintEvent reads the elapsed time, sceneAt turns it into a scene, its running time and
 * a slide, and drawScene paints from those numbers. Since a frame depends on the clock and not on
 * a count of ticks, a late tick skips ahead instead of slowing the motion. A view runs once; after
 * stop() it paints the first scene at rest.
 */
#include "VornTrevani/ExplorationViews/ExplorationDataLoadingIconView.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorn {

namespace {

using Scene = ExplorationDataLoadingIconView::LoadingScene;

constexpr std::array<Scene, 4> sceneOrder {Scene::bars, Scene::scatter, Scene::line, Scene::area};
constexpr double scenePeriod = ExplorationDataLoadingIconView::holdSeconds + ExplorationDataLoadingIconView::transitionSeconds;
// Used only while the widget has no width.
constexpr double slideDistance = 16;

// Offsets of the five variants, added to the point heights.
constexpr std::array<std::array<double, 6>, 5> scatterOffsets {{{0, 0, 0, 0, 0, 0},
    {0.024, -0.014, 0.022, -0.02, 0.01, -0.018}, {-0.018, 0.022, -0.014, 0.018, -0.022, 0.016},
    {0.012, -0.02, 0.028, -0.012, 0.026, -0.01}, {0, 0, 0, 0, 0, 0}}};
// In both tables the first and last variants are all zeros, so a path animation ends where it
// began and repeats without a jump.
constexpr std::array<std::array<double, 6>, 5> lineOffsets {{{0, 0, 0, 0, 0, 0},
    {0.022, -0.028, 0.018, -0.032, 0.016, -0.018}, {-0.016, 0.03, -0.02, 0.025, -0.024, 0.02},
    {0.011, -0.022, 0.024, -0.018, 0.029, -0.014}, {0, 0, 0, 0, 0, 0}}};

double easeInOut(double t)
{
    static const QEasingCurve curve(QEasingCurve::InOutQuad);
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

// The slide's timing: a cubic Bézier through (0.32, 0) and (0.16, 1).
double slideEase(double t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.32, 0), QPointF(0.16, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

// A repeating key-frame value at `seconds` into an animation of `duration`,
// eased between frames.
double keyframed(const std::vector<double>& values, const std::vector<double>& times, double duration, double seconds)
{
    // Before its start an animation holds its first frame. The bars rely on this for their
    // staggered starts.
    if (seconds < 0)
        return values.front();
    // times must rise from 0 to 1 and be as long as values. For the bars, 0.135 s of 1.5 s gives t
    // = 0.09, halfway to the frame at 0.18, so the scale is halfway from 1 to 1.24, which is 1.12.
    const double t = std::fmod(seconds, duration) / duration;
    for (size_t i = 1; i < times.size(); ++i)
        if (t <= times[i]) {
            const double span = times[i] - times[i - 1];
            // A zero span takes the later frame's value instead of dividing by zero.
            const double local = span > 0 ? (t - times[i - 1]) / span : 1;
            return values[i - 1] + (values[i] - values[i - 1]) * easeInOut(local);
        }
    return values.back();
}

// Between two variants of point heights, `seconds` into a path animation.
std::array<double, 6> pathHeights(Scene scene, double duration, double seconds)
{
    // Five variants make four legs, so t runs from 0 to 4. At 0.675 s of 1.8 s, t is 1.5: halfway
    // from variant 1 to variant 2.
    const double t = std::fmod(std::max(seconds, 0.0), duration) / duration * 4;
    // The cap keeps from + 1 within the five variants even if rounding brings t up to 4.
    const int from = std::min(3, int(t));
    const double local = easeInOut(t - from);
    const auto a = ExplorationDataLoadingIconView::pointHeights(scene, from);
    const auto b = ExplorationDataLoadingIconView::pointHeights(scene, from + 1);
    std::array<double, 6> out {};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = a[i] + (b[i] - a[i]) * local;
    return out;
}

std::vector<QPointF> scenePoints(const std::array<double, 6>& heights, const QRectF& bounds)
{
    // Height 0 lies on the bottom of the inset area and 1 on its top. In the 26 px view the inset
    // leaves 22 px, so the six points stand 4.4 px apart, from x = 2 to x = 24.
    const QRectF r = bounds.adjusted(2, 2, -2, -2);
    std::vector<QPointF> points;
    for (size_t i = 0; i < heights.size(); ++i)
        points.emplace_back(r.left() + double(i) * r.width() / double(heights.size() - 1), r.bottom() - heights[i] * r.height());
    return points;
}

} // namespace

ExplorationDataLoadingIconView::ExplorationDataLoadingIconView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationDataLoadingIcon"));
    setFixedSize(26, 26);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // About 30 repaints a second.
    m_tick.setInterval(33);
    connect(&m_tick, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

std::array<double, 6> ExplorationDataLoadingIconView::pointHeights(LoadingScene scene, int variant)
{
    const auto& offsets = scene == LoadingScene::scatter ? scatterOffsets : lineOffsets;
    // A variant out of range takes the nearest one. The sums below are held within 0.05 to 0.95,
    // which keeps the points off the top and bottom edges.
    const auto& o = offsets[size_t(std::clamp(variant, 0, 4))];
    std::array<double, 6> out {};
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = std::clamp(lineHeights[i] + o[i], 0.05, 0.95);
    return out;
}

ExplorationDataLoadingIconView::Frame ExplorationDataLoadingIconView::sceneAt(double seconds)
{
    const double t = std::max(seconds, 0.0);
    // period counts whole spans of hold plus transition, and within is the time inside the current
    // one. The outgoing scene's idle time runs on during the slide, and the modulo brings the bars
    // back after the area.
    const auto period = static_cast<long>(std::floor(t / scenePeriod));
    const double within = t - double(period) * scenePeriod;
    Frame frame;
    frame.scene = sceneOrder[size_t(period % 4)];
    frame.idle = within;
    if (within >= holdSeconds) {
        frame.incoming = sceneOrder[size_t((period + 1) % 4)];
        frame.slide = slideEase((within - holdSeconds) / transitionSeconds);
    }
    return frame;
}

void ExplorationDataLoadingIconView::start()
{
    // stop() leaves m_started set, so starting again after it has no effect.
    if (m_started)
        return;
    m_started = true;
    m_running = true;
    m_clock.start();
    m_tick.start();
}

void ExplorationDataLoadingIconView::stop()
{
    // Set here as well, so that a view stopped before its first run is not started by a later
    // resize.
    m_started = true;
    m_running = false;
    m_tick.stop();
}

void ExplorationDataLoadingIconView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The first layout starts the cycle.
    if (!m_started && isVisible())
        start();
}

void ExplorationDataLoadingIconView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        stop();
}

void ExplorationDataLoadingIconView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hiding a view that has not started must not use up its single run, which stop() would do.
    if (m_started)
        stop();
}

void ExplorationDataLoadingIconView::drawScene(QPainter& painter, LoadingScene scene, double idle, double offsetX) const
{
    // Every scene is laid out from these bounds, so shifting them slides the whole drawing.
    const QRectF bounds = QRectF(rect()).translated(offsetX, 0);
    QColor ink = palette().color(QPalette::WindowText);
    ink.setAlphaF(0.6f);
    painter.save();
    switch (scene) {
    case LoadingScene::bars: {
        const QRectF r = bounds.adjusted(1.2, 3, -1.2, -3);
        // A quarter of the width left after three 2 px gaps: in the 26 px view, (23.6 - 6) * 0.25
        // = 4.4 px.
        const double width = std::max(4.0, (r.width() - 6) * 0.25);
        const double radius = std::max(1.4, width * 0.35);
        for (size_t i = 0; i < barHeights.size(); ++i) {
            // Each bar starts 0.12 s after the one before it, which makes the motion travel from
            // left to right.
            const double scale = keyframed({1, 1.24, 0.72, 1.16, 0.9, 1}, {0, 0.18, 0.45, 0.7, 0.88, 1}, 1.5,
                idle - 0.12 * double(i));
            // The lower limits apply before the scale, so a bar at the 3 px minimum still swings,
            // down to 2.16 px at 0.72.
            const double height = std::max(3.0, r.height() * std::max(0.12, barHeights[i])) * scale;
            const QRectF bar(r.left() + double(i) * (width + 2), r.bottom() - height, width, height);
            // Rounded at the top only: the bar grows from its base.
            QPainterPath path;
            // The rounded shape reaches one radius below the bar and the clip cuts that part off,
            // leaving square lower corners.
            path.addRoundedRect(bar.adjusted(0, 0, 0, radius), radius, radius);
            painter.setClipRect(bar);
            painter.fillPath(path, ink);
            painter.setClipping(false);
        }
        break;
    }
    case LoadingScene::scatter: {
        // One sideways shift for all points, at most 0.9 px. Its 1.6 s cycle differs from the 1.75
        // s of the heights, so the combined motion does not repeat with either.
        const double jitter = keyframed({0, 0.9, -0.7, 0.7, 0}, {0, 0.28, 0.58, 0.83, 1}, 1.6, idle);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        for (const QPointF& p : scenePoints(pathHeights(scene, 1.75, idle), bounds))
            painter.drawEllipse(p + QPointF(jitter, 0), 1.6, 1.6);
        break;
    }
    case LoadingScene::line: {
        const auto points = scenePoints(pathHeights(scene, 1.8, idle), bounds);
        painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(points.data(), int(points.size()));
        break;
    }
    case LoadingScene::area: {
        const auto points = scenePoints(pathHeights(scene, 1.8, idle), bounds);
        QPolygonF area;
        // Both lower corners use the same 2 px inset as scenePoints, so the fill stands on the
        // line of height 0.
        area << QPointF(points.front().x(), bounds.bottom() - 2);
        for (const QPointF& p : points)
            area << p;
        area << QPointF(points.back().x(), bounds.bottom() - 2);
        QColor fill = ink;
        fill.setAlphaF(0.2f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawPolygon(area);
        break;
    }
    }
    // Brings back the caller's clip, which the bars switch off, along with its pen and brush.
    painter.restore();
}

void ExplorationDataLoadingIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    // While stopped, time 0 gives the bars at rest.
    const Frame frame = sceneAt(m_running ? double(m_clock.elapsed()) / 1000.0 : 0.0);
    const double distance = width() > 0 ? width() : slideDistance;
    if (!frame.incoming) {
        drawScene(painter, frame.scene, frame.idle, 0);
        return;
    }
    // The two scenes stay one width apart: at 26 px and a slide of 0.25, the outgoing one is at
    // -6.5 and the incoming one at 19.5.
    drawScene(painter, frame.scene, frame.idle, -distance * frame.slide);
    // The incoming scene slides in at rest; its motion starts once it is in.
    drawScene(painter, *frame.incoming, 0, distance * (1 - frame.slide));
}

} // namespace vorn
