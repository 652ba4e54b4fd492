/*
 * Paints a ring of column kinds with the column total in its hole and a legend below, and turns
 * left clicks on either into categoryPicked. A click never changes m_selected here: pick only
 * emits, and the dimming follows once setSelectedCategory is called. Painting and hit testing both
 * take their places from donutRect and legendRow, so the two stay in step when the layout changes.
 */
#include "VornTrevani/ProfileViews/ColumnTypeDonut.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorn {

namespace {

constexpr double donutSize = 160;
constexpr double innerRatio = 0.68;
constexpr double dimOpacity = 0.3;
constexpr double sliceCornerRadius = 3;
// The donut, then the legend 12 below it: four rows 6 apart.
constexpr int legendGap = 12;
constexpr int legendSpacing = 6;
constexpr int legendSwatch = 8;

QFont sized(QFont font, int pixels, QFont::Weight weight = QFont::Normal)
{
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Degrees grow clockwise, as the widget's y axis points down: 90 is the bottom of the ring.
QPointF pointAt(QPointF center, double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    return center + QPointF(radius * std::cos(radians), radius * std::sin(radians));
}

// One slice of the ring with its four corners rounded by up to `corner`
// (less where the slice is too thin); angles in degrees, clockwise on
// screen from the right.
QPainterPath roundedSlice(QPointF center, double inner, double outer, double start, double end, double corner)
{
    // The corner is held to half the inner arc's length and half the ring's thickness, so that two
    // corners never overlap. A 2 degree slice at inner radius 80 * 0.68 = 54.4 has an inner arc of
    // about 1.9, hence corners of about 0.95 instead of 3. The outer max keeps a slice that ends
    // before it starts from giving a negative corner.
    const double c = std::max(0.0, std::min({inner * (end - start) * std::numbers::pi / 360, (outer - inner) / 2, corner}));
    // The corner's length as an angle on each arc. The smaller radius needs the larger angle: 3 px
    // is about 2.1 degrees at 80 and 3.2 at 54.4.
    const double outerInset = c / outer * 180 / std::numbers::pi;
    const double innerInset = c / inner * 180 / std::numbers::pi;
    const QRectF outerRect(center.x() - outer, center.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerRect(center.x() - inner, center.y() - inner, 2 * inner, 2 * inner);
    // QPainterPath turns counter-clockwise: its angles are the negated ones.
    QPainterPath path;
    // The outline runs along the outer arc, down the end side, back along the inner arc and up the
    // start side. Each quadTo takes the sharp corner as its control point, which rounds it.
    path.moveTo(pointAt(center, outer, start + outerInset));
    path.arcTo(outerRect, -(start + outerInset), -((end - outerInset) - (start + outerInset)));
    path.quadTo(pointAt(center, outer, end), pointAt(center, outer - c, end));
    path.lineTo(pointAt(center, inner + c, end));
    path.quadTo(pointAt(center, inner, end), pointAt(center, inner, end - innerInset));
    path.arcTo(innerRect, -(end - innerInset), (end - innerInset) - (start + innerInset));
    path.quadTo(pointAt(center, inner, start), pointAt(center, inner + c, start));
    path.lineTo(pointAt(center, outer - c, start));
    path.quadTo(pointAt(center, outer, start), pointAt(center, outer, start + outerInset));
    path.closeSubpath();
    return path;
}

} // namespace

ColumnTypeDonut::ColumnTypeDonut(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ColumnTypeDonut"));
    setAccessibleName(tr("Column types"));
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(sizeHint());
}

int ColumnTypeDonut::legendRowHeight() const
{
    return QFontMetrics(sized(font(), 11)).height();
}

int ColumnTypeDonut::legendWidth() const
{
    // The widest row's swatch, label, at least 8 of space and count.
    const QFontMetrics label(sized(font(), 11));
    const QFontMetrics count(sized(font(), 11, QFont::Medium));
    int widest = 0;
    for (const ColumnTypeCategory category : allColumnTypeCategories)
        widest = std::max(widest, legendSwatch + 8 + label.horizontalAdvance(displayName(category)) + 8
                + count.horizontalAdvance(QLocale().toString(m_distribution.count(category))));
    return std::max(static_cast<int>(donutSize), widest);
}

QSize ColumnTypeDonut::sizeHint() const
{
    const int rows = static_cast<int>(std::size(allColumnTypeCategories));
    // With four rows of 14 px text the height is 160 + 12 + 56 + 18 = 246.
    return QSize(legendWidth(),
        static_cast<int>(donutSize) + legendGap + rows * legendRowHeight() + (rows - 1) * legendSpacing);
}

void ColumnTypeDonut::setDistribution(const ColumnTypeDistribution& distribution)
{
    if (distribution == m_distribution)
        return;
    m_distribution = distribution;
    // The counts are part of the legend's width, so a longer number can change the size hint.
    updateGeometry();
    update();
}

// Emits nothing, so a categoryPicked handler can call it without starting a loop.
void ColumnTypeDonut::setSelectedCategory(std::optional<ColumnTypeCategory> category)
{
    if (category == m_selected)
        return;
    m_selected = category;
    update();
}

// Centred across the width but fixed to the top; spare height is left under the legend.
QRectF ColumnTypeDonut::donutRect() const
{
    return QRectF((width() - donutSize) / 2, 0, donutSize, donutSize);
}

QRectF ColumnTypeDonut::legendRow(int index) const
{
    const double width = legendWidth();
    const double top = donutSize + legendGap + index * (legendRowHeight() + legendSpacing);
    return QRectF((this->width() - width) / 2, top, width, legendRowHeight());
}

QRect ColumnTypeDonut::legendRowRect(ColumnTypeCategory category) const
{
    // Takes the category's enum value as its row, so the values must follow the order of
    // allColumnTypeCategories, by which paintEvent and clickAt number the rows.
    return legendRow(static_cast<int>(category)).toAlignedRect();
}

void ColumnTypeDonut::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outer = donutRect();
    const double outerRadius = donutSize / 2;
    const double innerRadius = outerRadius * innerRatio;
    const QPointF center = outer.center();
    const auto opacity = [this](ColumnTypeCategory category) {
        return !m_selected || *m_selected == category ? 1.0 : dimOpacity;
    };
    for (const DonutSlice& slice : donutSlices(m_distribution)) {
        painter.setOpacity(opacity(slice.category));
        painter.fillPath(roundedSlice(center, innerRadius, outerRadius, slice.startAngle, slice.endAngle, sliceCornerRadius),
            QColor(colorName(slice.category)));
    }
    // The last slice may have been a dimmed one, and its opacity would carry over to the total.
    painter.setOpacity(1);
    // The number of columns over "COLUMNS" in the hole.
    const QFont totalFont = sized(font(), 28, QFont::Bold);
    const QFont captionFont = sized(font(), 11, QFont::Medium);
    const QFontMetrics totalMetrics(totalFont);
    const QFontMetrics captionMetrics(captionFont);
    const double labelHeight = totalMetrics.height() + 2 + captionMetrics.height();
    const double labelTop = center.y() - labelHeight / 2;
    painter.setFont(totalFont);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(outer.left(), labelTop, donutSize, totalMetrics.height()), Qt::AlignCenter,
        QLocale().toString(m_distribution.total()));
    painter.setFont(captionFont);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(QRectF(outer.left(), labelTop + totalMetrics.height() + 2, donutSize, captionMetrics.height()),
        Qt::AlignCenter, QLocale().toUpper(tr("Columns")));
    int index = 0;
    for (const ColumnTypeCategory category : allColumnTypeCategories) {
        const QRectF row = legendRow(index++);
        painter.setOpacity(opacity(category));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(colorName(category)));
        painter.drawEllipse(QRectF(row.left(), row.center().y() - legendSwatch / 2.0, legendSwatch, legendSwatch));
        painter.setFont(sized(font(), 11));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(row.adjusted(legendSwatch + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, displayName(category));
        QFont countFont = sized(font(), 11, QFont::Medium);
        countFont.setStyleHint(QFont::Monospace);
        painter.setFont(countFont);
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(row, Qt::AlignVCenter | Qt::AlignRight, QLocale().toString(m_distribution.count(category)));
    }
}

void ColumnTypeDonut::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        clickAt(event->position().toPoint());
}

void ColumnTypeDonut::clickAt(QPoint point)
{
    // The legend is tried first, then the ring. A click that meets neither, such as one in the
    // hole or between two legend rows, clears the selection.
    int index = 0;
    for (const ColumnTypeCategory category : allColumnTypeCategories)
        if (legendRow(index++).contains(point)) {
            pick(category);
            return;
        }
    const QPointF center = donutRect().center();
    // With dy growing downwards, atan2 gives angles clockwise from the right, as the slices have
    // them; a click straight above the centre gives -90.
    const double dx = point.x() - center.x();
    const double dy = point.y() - center.y();
    const double distance = std::hypot(dx, dy);
    std::optional<ColumnTypeCategory> hit;
    if (distance <= donutSize / 2 && distance >= donutSize / 2 * innerRatio)
        // The gaps belong to their neighbours: slices without gaps.
        hit = donutHit(donutSlices(m_distribution, 0), std::atan2(dy, dx) * 180 / std::numbers::pi);
    // A miss is reported only when there is a selection to clear.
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
