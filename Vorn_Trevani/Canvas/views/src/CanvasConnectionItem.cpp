#include "VornTrevani/CanvasViews/CanvasConnectionItem.h"

#include "VornTrevani/Canvas/ConnectionGeometry.h"

#include <QApplication>
#include <QEasingCurve>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPalette>
#include <QTransform>

#include <algorithm>
#include <array>

namespace vorn {

namespace {

// Stroke widths in canvas points.
constexpr double readWidth = 2;
constexpr double readWriteWidth = 3;
constexpr double hitWidth = 12;
// The transfer runs one length of the curve in 0.8 s, redrawn at 30 Hz.
constexpr int transferTickMs = 33;
constexpr double transferStep = transferTickMs / 800.0;
// A transfer ends after this many runs along the curve unless stopped
// sooner: nothing may keep a curve repainting forever.
constexpr int transferPasses = 3;

QPainterPath chevronPath(CanvasEdge edge, QPointF tip)
{
    const std::array<QPointF, 3> points = chevron(edge, tip);
    QPainterPath path(points[0]);
    path.lineTo(points[1]);
    path.lineTo(points[2]);
    return path;
}

// How far a pop begun `elapsed` ago has grown, eased out.
double popScale(const QElapsedTimer& pop)
{
    if (!pop.isValid())
        return 1;
    const double t = std::clamp(double(pop.elapsed()) / CanvasConnectionItem::popMs, 0.0, 1.0);
    return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
}

// The chevron grown to `scale` about its tip (where it meets the card).
QPainterPath scaledAboutTip(const QPainterPath& chevron, double scale)
{
    if (scale >= 1 || chevron.elementCount() < 2)
        return chevron;
    const QPointF tip = chevron.elementAt(1);
    QTransform grow;
    grow.translate(tip.x(), tip.y());
    grow.scale(scale, scale);
    grow.translate(-tip.x(), -tip.y());
    return grow.map(chevron);
}

// Linear between key frames, as the run's key times place them.
double keyframed(const std::array<double, 5>& values, double t)
{
    static constexpr double along = 0.6 / 0.8;
    static constexpr std::array<double, 5> times {0, 0.04, 0.95 * along, along, 1};
    for (size_t i = 1; i < times.size(); ++i)
        if (t <= times[i])
            return values[i - 1] + (values[i] - values[i - 1]) * (t - times[i - 1]) / (times[i] - times[i - 1]);
    return values.back();
}

} // namespace

std::pair<double, double> CanvasConnectionItem::transferPiece(Transfer direction, double phase)
{
    static const QEasingCurve easeInOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }();
    const double t = easeInOut.valueForProgress(std::clamp(phase, 0.0, 1.0));
    if (direction == Transfer::frameToChart)
        return {keyframed({0, 0, 0.92, 1, 1}, t), keyframed({0, 0.08, 1, 1, 1}, t)};
    return {keyframed({0.92, 0.92, 0, 0, 0}, t), keyframed({1, 1, 0.08, 0, 0}, t)};
}

CanvasConnectionItem::CanvasConnectionItem(const CanvasConnection& connection)
    : m_connection(connection)
{
    setAcceptHoverEvents(false);
    m_popTick.setInterval(16);
    connect(&m_popTick, &QTimer::timeout, this, [this] {
        // A pop that has grown is over.
        for (QElapsedTimer* pop : {&m_sourcePop, &m_targetPop})
            if (pop->isValid() && pop->elapsed() >= popMs)
                pop->invalidate();
        if (!m_sourcePop.isValid() && !m_targetPop.isValid())
            m_popTick.stop();
        update();
    });
    m_transfer.setInterval(transferTickMs);
    connect(&m_transfer, &QTimer::timeout, this, [this] {
        m_transferPhase += transferStep;
        if (m_transferPhase > 1) {
            m_transferPhase = 0;
            if (++m_transferPassesDone >= transferPasses)
                m_transfer.stop();
        }
        update();
    });
}

void CanvasConnectionItem::setMode(CanvasConnection::Mode mode)
{
    if (m_connection.mode == mode)
        return;
    prepareGeometryChange();
    m_connection.mode = mode;
    // Turned read & write, the frame's chevron appears.
    if (mode == CanvasConnection::Mode::readWrite) {
        m_sourcePop.start();
        m_popTick.start();
    }
    update();
}

void CanvasConnectionItem::popArrows()
{
    m_targetPop.start();
    if (m_connection.mode == CanvasConnection::Mode::readWrite)
        m_sourcePop.start();
    m_popTick.start();
    update();
}

double CanvasConnectionItem::sourceChevronScale() const { return popScale(m_sourcePop); }
double CanvasConnectionItem::targetChevronScale() const { return popScale(m_targetPop); }

std::optional<CanvasConnectionItem::Transfer> CanvasConnectionItem::transferDirection() const
{
    return m_transfer.isActive() ? std::optional<Transfer>(m_transferDirection) : std::nullopt;
}

void CanvasConnectionItem::setEnds(const QRectF& frameCard, const QRectF& chartCard)
{
    const ConnectionCurve curve = connectionCurve(frameCard, chartCard);
    prepareGeometryChange();
    m_curve = QPainterPath(curve.start);
    m_curve.cubicTo(curve.control1, curve.control2, curve.end);
    m_sourceChevron = chevronPath(curve.sourceEdge, curve.start);
    m_targetChevron = chevronPath(curve.targetEdge, curve.end);
    m_sourceEdge = curve.sourceEdge;
    m_targetEdge = curve.targetEdge;
}

void CanvasConnectionItem::startTransfer(Transfer direction)
{
    // A transfer already running this way goes on (and runs its full length
    // again); one running the other way starts over in this direction.
    m_transferPassesDone = 0;
    if (!m_transfer.isActive() || m_transferDirection != direction) {
        m_transferDirection = direction;
        m_transferPhase = 0;
        m_transfer.start();
        update();
    }
}

void CanvasConnectionItem::stopTransfer()
{
    m_transfer.stop();
    update();
}

QRectF CanvasConnectionItem::boundingRect() const
{
    return m_curve.boundingRect().united(m_sourceChevron.boundingRect()).united(m_targetChevron.boundingRect())
        .adjusted(-hitWidth, -hitWidth, hitWidth, hitWidth);
}

QPainterPath CanvasConnectionItem::shape() const
{
    QPainterPathStroker stroker;
    stroker.setWidth(hitWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(m_curve);
}

void CanvasConnectionItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_curve.isEmpty())
        return;
    const bool readWrite = m_connection.mode == CanvasConnection::Mode::readWrite;
    QColor colour = QApplication::palette().color(QPalette::Highlight);
    if (!readWrite)
        colour.setAlphaF(0.35);
    const double width = readWrite ? readWriteWidth : readWidth;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (!readWrite)
        pen.setDashPattern({8 / width, 5 / width});
    painter->setPen(pen);
    painter->drawPath(m_curve);
    pen.setStyle(Qt::SolidLine);
    painter->setPen(pen);
    painter->drawPath(scaledAboutTip(m_targetChevron, targetChevronScale()));
    if (readWrite)
        painter->drawPath(scaledAboutTip(m_sourceChevron, sourceChevronScale()));
    if (m_transfer.isActive()) {
        // A piece of the curve, six points wider than it, travels along it,
        // from the chart's end back to the frame's for a filter written back.
        const auto [start, end] = transferPiece(m_transferDirection, m_transferPhase);
        if (end > start) {
            QPainterPath piece(m_curve.pointAtPercent(start));
            for (double t = start; t < end; t += 0.01)
                piece.lineTo(m_curve.pointAtPercent(std::min(t + 0.01, end)));
            painter->setPen(QPen(colour, width + 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPath(piece);
        }
    }
}

} // namespace vorn
