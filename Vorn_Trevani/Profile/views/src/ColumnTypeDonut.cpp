#include "VornTrevani/ProfileViews/ColumnTypeDonut.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double donutSize = 120;
constexpr double innerRatio = 0.68;
constexpr double dimOpacity = 0.3;
constexpr int legendRowHeight = 18;

} // namespace

ColumnTypeDonut::ColumnTypeDonut(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ColumnTypeDonut"));
    setAccessibleName(tr("Column types"));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(sizeHint());
}

QSize ColumnTypeDonut::sizeHint() const
{
    return QSize(static_cast<int>(donutSize) + 140, static_cast<int>(donutSize) + 12);
}

void ColumnTypeDonut::setDistribution(const ColumnTypeDistribution& distribution)
{
    if (distribution == m_distribution)
        return;
    m_distribution = distribution;
    update();
}

void ColumnTypeDonut::setSelectedCategory(std::optional<ColumnTypeCategory> category)
{
    if (category == m_selected)
        return;
    m_selected = category;
    update();
}

QRectF ColumnTypeDonut::donutRect() const
{
    return QRectF(4, (height() - donutSize) / 2, donutSize, donutSize);
}

QRectF ColumnTypeDonut::legendRow(int index) const
{
    const double top = (height() - 4 * legendRowHeight) / 2.0;
    return QRectF(donutSize + 20, top + index * legendRowHeight, width() - donutSize - 24, legendRowHeight);
}

void ColumnTypeDonut::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = donutRect();
    const double outerRadius = donutSize / 2;
    const double innerRadius = outerRadius * innerRatio;
    const QPointF center = outer.center();
    const QRectF inner(center.x() - innerRadius, center.y() - innerRadius, 2 * innerRadius, 2 * innerRadius);
    const auto opacity = [this](ColumnTypeCategory category) {
        return !m_selected || *m_selected == category ? 1.0 : dimOpacity;
    };
    for (const DonutSlice& slice : donutSlices(m_distribution)) {
        // QPainterPath measures angles counter-clockwise; the slices run clockwise on screen.
        QPainterPath path;
        path.arcMoveTo(outer, -slice.startAngle);
        path.arcTo(outer, -slice.startAngle, -(slice.endAngle - slice.startAngle));
        path.arcTo(inner, -slice.endAngle, slice.endAngle - slice.startAngle);
        path.closeSubpath();
        painter.setOpacity(opacity(slice.category));
        painter.fillPath(path, QColor(colorName(slice.category)));
    }
    painter.setOpacity(1);
    painter.setPen(palette().color(QPalette::WindowText));
    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setWeight(QFont::DemiBold);
    painter.setFont(big);
    painter.drawText(inner, Qt::AlignCenter, QString::number(m_distribution.total()));
    painter.setFont(font());
    int index = 0;
    for (const ColumnTypeCategory category : allColumnTypeCategories) {
        const QRectF row = legendRow(index++);
        painter.setOpacity(opacity(category));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(colorName(category)));
        painter.drawRoundedRect(QRectF(row.left(), row.center().y() - 5, 10, 10), 2, 2);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(row.adjusted(16, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
            tr("%1  %2").arg(displayName(category)).arg(m_distribution.count(category)));
    }
}

void ColumnTypeDonut::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        clickAt(event->position().toPoint());
}

void ColumnTypeDonut::clickAt(QPoint point)
{
    int index = 0;
    for (const ColumnTypeCategory category : allColumnTypeCategories)
        if (legendRow(index++).contains(point)) {
            pick(category);
            return;
        }
    const QPointF center = donutRect().center();
    const double dx = point.x() - center.x();
    const double dy = point.y() - center.y();
    const double distance = std::hypot(dx, dy);
    std::optional<ColumnTypeCategory> hit;
    if (distance <= donutSize / 2 && distance >= donutSize / 2 * innerRatio)
        hit = donutHit(donutSlices(m_distribution), std::atan2(dy, dx) * 180 / std::numbers::pi);
    if (hit)
        pick(*hit);
    else if (m_selected)
        emit categoryPicked(std::nullopt);
}

void ColumnTypeDonut::pick(std::optional<ColumnTypeCategory> category)
{
    // Picking the selected kind clears the pick.
    emit categoryPicked(category == m_selected ? std::nullopt : category);
}

} // namespace vorn
