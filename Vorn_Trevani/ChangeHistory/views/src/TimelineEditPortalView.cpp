/*
 * Draws a sunken panel in the graph's scene that holds the node items of a timeline edit, with
 * arrows between neighbours or a hint while it is empty. Items arrive through hostNodeItem, whose
 * order is the order of the arrows, and belong to the panel from then on. playCommitAnimation runs
 * a pulse: ticks go to applyBump and the end to finishBump, which resets the look and runs the
 * caller's completion. The completion is taken out of its member before it runs, so it runs once
 * whether the pulse ends, is replaced or is cut short by destruction.
 */
#include "VornTrevani/ChangeHistoryViews/TimelineEditPortalView.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"

#include <VornTrevani/ChangeHistory/GraphCanvasLayout.h>

#include <QCoreApplication>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QVariantAnimation>
#include <QWidget>

#include <array>

namespace vorn {

namespace {

// The bump's key times and values: the pulse swells, overshoots a little
// inwards and settles, while the shadow flares and fades.
constexpr std::array<double, 4> bumpKeyTimes{0, 0.35, 0.7, 1};
// Shares of bumpGrowth, not factors: 1 means the full 6 % larger and -0.08 means a scale of
// 0.9952. The value lists run parallel to bumpKeyTimes, so a key added there needs a value in
// each.
constexpr std::array<double, 4> bumpScales{0, 1, -0.08, 0};
constexpr std::array<double, 4> bumpShadowOpacities{0, 0.35, 0.02, 0};
constexpr std::array<double, 4> bumpShadowRadii{0, 18, 1, 0};
// How far the panel grows at the bump's height.
constexpr double bumpGrowth = 0.06;

// Interpolates between the two keys around progress. For the shadow radius at 0.175, halfway to
// the key at 0.35, the plain result is 9; eased, the same halfway point counts as 0.75.
double keyframe(const std::array<double, 4>& values, double progress, bool eased)
{
    // One curve per stretch between keys, so one fewer than there are keys.
    static const std::array<QEasingCurve::Type, 3> easings{QEasingCurve::OutQuad, QEasingCurve::InQuad, QEasingCurve::OutQuad};
    for (size_t i = 0; i + 1 < bumpKeyTimes.size(); ++i) {
        // The second condition lets the last stretch take a progress beyond 1 as well; the clamp
        // below then yields the final value.
        if (progress <= bumpKeyTimes[i + 1] || i + 2 == bumpKeyTimes.size()) {
            double local = (progress - bumpKeyTimes[i]) / (bumpKeyTimes[i + 1] - bumpKeyTimes[i]);
            local = std::clamp(local, 0.0, 1.0);
            if (eased)
                local = QEasingCurve(easings[i]).valueForProgress(local);
            return values[i] + (values[i + 1] - values[i]) * local;
        }
    }
    return values.back();
}

QPainterPath arrowHead(QPointF tip)
{
    QPainterPath path(tip);
    path.lineTo(tip + QPointF(-6, -4));
    path.moveTo(tip);
    path.lineTo(tip + QPointF(-6, 4));
    return path;
}

} // namespace

TimelineEditPortalView::TimelineEditPortalView(QGraphicsItem* parent)
    : QGraphicsObject(parent)
{
    // Children are clipped to shape(), so a node wider than the panel does not paint outside it.
    setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    setZValue(0.5);
    setToolTip(QCoreApplication::translate("vorn::TimelineEditPortalView", "Steps inserted here"));
}

TimelineEditPortalView::~TimelineEditPortalView()
{
    // A pulse cut short still finishes its commit.
    if (m_bump)
        m_bump->stop();
    // Stopping midway does not emit finished, so the completion has to be run here.
    if (auto completion = std::exchange(m_bumpCompletion, nullptr))
        completion();
}

QString TimelineEditPortalView::hintText()
{
    return QCoreApplication::translate("vorn::TimelineEditPortalView", "Edits to the frame below will be shown here");
}

void TimelineEditPortalView::setPanelSize(QSizeF size)
{
    if (size == m_size)
        return;
    // Must come before m_size changes, because boundingRect() is computed from it and the scene
    // has to learn of the old area first.
    prepareGeometryChange();
    m_size = size;
}

void TimelineEditPortalView::hostNodeItem(ChangeHistoryNodeItem* item, QPointF localPos)
{
    item->setParentItem(this);
    item->setPos(localPos);
    // paint() joins neighbours in this list, so items have to be added from left to right.
    m_hosted.push_back(item);
    update();
}

void TimelineEditPortalView::removeAllHostedNodes()
{
    // The list is emptied before the items are deleted, so it holds no dangling pointers
    // meanwhile.
    for (ChangeHistoryNodeItem* item : std::exchange(m_hosted, {}))
        delete item;
    update();
}

QRectF TimelineEditPortalView::boundingRect() const
{
    // Centred on the item's origin, which is also the default origin for scaling: the pulse
    // therefore grows evenly to all sides.
    return QRectF(QPointF(-m_size.width() / 2, -m_size.height() / 2), m_size);
}

QPainterPath TimelineEditPortalView::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void TimelineEditPortalView::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    const QRectF panel = boundingRect();
    if (panel.isEmpty())
        return;
    const QPalette palette = widget ? widget->palette() : QPalette();
    painter->save();
    painter->setClipRect(panel);
    painter->fillRect(panel, QColor(0, 0, 0, 15));
    // The inset: a shadow along the inside of all four edges.
    constexpr double band = 8;
    const QColor dark(0, 0, 0, 70);
    const QColor clear(0, 0, 0, 0);
    // Fades from dark at the edge to clear at the band's inner side. The strips overlap in the
    // corners, which come out darker.
    const auto shade = [&](QPointF from, QPointF to, const QRectF& area) {
        QLinearGradient gradient(from, to);
        gradient.setColorAt(0, dark);
        gradient.setColorAt(1, clear);
        painter->fillRect(area, gradient);
    };
    shade(panel.topLeft(), panel.topLeft() + QPointF(0, band), QRectF(panel.left(), panel.top(), panel.width(), band));
    shade(panel.bottomLeft(), panel.bottomLeft() - QPointF(0, band), QRectF(panel.left(), panel.bottom() - band, panel.width(), band));
    shade(panel.topLeft(), panel.topLeft() + QPointF(band, 0), QRectF(panel.left(), panel.top(), band, panel.height()));
    shade(panel.topRight(), panel.topRight() - QPointF(band, 0), QRectF(panel.right() - band, panel.top(), band, panel.height()));
    painter->setPen(QPen(palette.color(QPalette::Mid), 1));
    painter->drawLine(panel.topLeft(), panel.bottomLeft());
    painter->drawLine(panel.topRight(), panel.bottomRight());

    if (m_hosted.empty()) {
        QFont font = painter->font();
        font.setPixelSize(12);
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::PlaceholderText));
        const QRectF hint(-90, -nodeEdgeLineOffset + 20, 180, 50);
        painter->drawText(hint, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, hintText());
    } else if (m_hosted.size() > 1) {
        QPen dashed(palette.color(QPalette::PlaceholderText), 1.5);
        // Dash lengths count in pen widths, so dividing by 1.5 gives dashes of 6 and gaps of 4
        // units.
        dashed.setDashPattern({6.0 / 1.5, 4.0 / 1.5});
        dashed.setCapStyle(Qt::RoundCap);
        dashed.setJoinStyle(Qt::RoundJoin);
        QPen solid = dashed;
        solid.setStyle(Qt::SolidLine);
        // The first item sets the height for the whole row, so hosted items are expected to share
        // one y.
        const double y = m_hosted.front()->pos().y() + nodeEdgeLineOffset;
        for (size_t i = 0; i + 1 < m_hosted.size(); ++i) {
            const double from = m_hosted[i]->pos().x() + m_hosted[i]->boundingRect().width();
            const double to = m_hosted[i + 1]->pos().x();
            painter->setPen(dashed);
            painter->drawLine(QPointF(from, y), QPointF(to, y));
            painter->setPen(solid);
            painter->drawPath(arrowHead(QPointF(to, y)));
        }
    }
    painter->restore();
}

void TimelineEditPortalView::playCommitAnimation(int durationMs, std::function<void()> completion)
{
    // A second pulse takes over: the first one's commit still runs once.
    if (m_bump)
        finishBump();
    m_bumpCompletion = std::move(completion);
    // Without a duration nothing is animated and the completion runs before this call returns.
    if (durationMs <= 0)
        return finishBump();
    auto* shadow = new QGraphicsDropShadowEffect();
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 0));
    shadow->setBlurRadius(0);
    // The item owns the effect and deletes it when it is replaced or cleared, so applyBump asks
    // for it again instead of keeping a pointer.
    setGraphicsEffect(shadow);
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) { applyBump(value.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, &TimelineEditPortalView::finishBump);
    m_bump = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TimelineEditPortalView::applyBump(double progress)
{
    setScale(1 + bumpGrowth * keyframe(bumpScales, progress, true));
    if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect())) {
        shadow->setBlurRadius(keyframe(bumpShadowRadii, progress, false));
        shadow->setColor(QColor(0, 0, 0, qRound(255 * keyframe(bumpShadowOpacities, progress, false))));
    }
}

void TimelineEditPortalView::finishBump()
{
    if (QVariantAnimation* running = m_bump.data()) {
        m_bump.clear();
        // Disconnected before stopping, so that the stop cannot lead back into this method.
        running->disconnect(this);
        running->stop();
    }
    setGraphicsEffect(nullptr);
    setScale(1);
    if (auto completion = std::exchange(m_bumpCompletion, nullptr))
        completion();
}

} // namespace vorn
