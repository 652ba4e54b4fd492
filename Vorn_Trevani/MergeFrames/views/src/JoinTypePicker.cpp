/*
 * Draws a two-circle join diagram and turns left clicks on it into a new join type. Painting and
 * hit testing both take their shapes from regionPath(), so the filled areas and the clickable
 * areas share one geometry. A click passes through regionAt() and joinKeys::afterClick() to
 * setJoinType(), and then goes out as joinTypeChosen.
 */
#include "VornTrevani/MergeFramesViews/JoinTypePicker.h"

#include <QMouseEvent>
#include <QPainter>

namespace vorn {

namespace {

// The discs span x = 0 to 100 and 61 to 161, which gives the fixed width of 161 and a lens between
// 61 and 100.
constexpr double radius = 50;
const QPointF leftCentre(50, 50);
const QPointF rightCentre(111, 50);

QPainterPath disc(const QPointF& centre)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

} // namespace

JoinTypePicker::JoinTypePicker(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("JoinTypePicker"));
    setAccessibleName(tr("Join Kind Diagram"));
    setFixedSize(161, 100);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

// Does not emit joinTypeChosen; that signal is kept for clicks, so an owner can set the type
// without being notified of its own change.
void JoinTypePicker::setJoinType(FrameJoinType type)
{
    if (type == m_type)
        return;
    m_type = type;
    update();
}

QPointF JoinTypePicker::origin() const
{
    return QPointF((width() - 161) / 2.0, (height() - 100) / 2.0);
}

QPainterPath JoinTypePicker::regionPath(joinKeys::Region region) const
{
    const QPainterPath left = disc(leftCentre + origin());
    const QPainterPath right = disc(rightCentre + origin());
    switch (region) {
    case joinKeys::Region::left: return left.subtracted(right);
    case joinKeys::Region::both: return left.intersected(right);
    case joinKeys::Region::right: return right.subtracted(left);
    }
    return {};
}

std::optional<joinKeys::Region> JoinTypePicker::regionAt(const QPointF& point) const
{
    for (const auto region : {joinKeys::Region::both, joinKeys::Region::left, joinKeys::Region::right})
        if (regionPath(region).contains(point))
            return region;
    return std::nullopt;
}

void JoinTypePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = palette().color(QPalette::Highlight);
    QColor fill = accent;
    fill.setAlphaF(0.5);
    for (const auto region : {joinKeys::Region::left, joinKeys::Region::both, joinKeys::Region::right})
        if (joinKeys::contains(m_type, region))
            painter.fillPath(regionPath(region), fill);
    painter.setPen(QPen(accent, 2));
    painter.setBrush(Qt::NoBrush);
    // Radius 49 plus half of the 2 wide pen reaches 50, so the outline stays inside the widget's
    // edge.
    painter.drawEllipse(leftCentre + origin(), 49, 49);
    painter.drawEllipse(rightCentre + origin(), 49, 49);
}

void JoinTypePicker::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const auto region = regionAt(event->position());
    if (!region)
        return;
    const FrameJoinType next = joinKeys::afterClick(m_type, *region);
    if (next == m_type)
        return;
    setJoinType(next);
    emit joinTypeChosen(next);
}

} // namespace vorn
