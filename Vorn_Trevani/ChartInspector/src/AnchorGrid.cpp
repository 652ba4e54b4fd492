/*
 * Treats the nine anchors as a grid of 3 by 3 dots: an anchor's number divided by 3 is its row and
 * the remainder its column. The way back indexes allCases with row * 3 + column, so the enum's
 * numbers and the order of that list have to agree. Dot centres come from one function, which
 * drawing, hit testing and guide lines share, so they cannot drift apart.
 */
#include "VornTrevani/ChartInspector/AnchorGrid.h"

#include <cmath>

namespace vorn::inspector {

std::optional<chart::Anchor> neighbouringAnchor(chart::Anchor anchor, int columns, int rows)
{
    const int column = int(anchor) % 3 + columns;
    const int row = int(anchor) / 3 + rows;
    // A step off the grid gives nothing instead of wrapping: anchor 5 is column 2, row 1, and one
    // column to the right would otherwise land on 6, in the next row.
    if (column < 0 || column > 2 || row < 0 || row > 2)
        return std::nullopt;
    return chart::allCases<chart::Anchor>()[size_t(row * 3 + column)];
}

std::array<QPointF, 9> anchorDotCentres(const QRectF& bounds)
{
    const QRectF inner = bounds.adjusted(11, 11, -11, -11);
    const double xs[3] = {inner.left(), inner.center().x(), inner.right()};
    const double ys[3] = {inner.top(), inner.center().y(), inner.bottom()};
    std::array<QPointF, 9> centres;
    for (int i = 0; i < 9; ++i)
        centres[size_t(i)] = QPointF(xs[i % 3], ys[i / 3]);
    return centres;
}

chart::Anchor nearestAnchor(QPointF point, const QRectF& bounds)
{
    const std::array<QPointF, 9> centres = anchorDotCentres(bounds);
    int nearest = 0;
    double best = INFINITY;
    for (int i = 0; i < 9; ++i) {
        const double distance = std::hypot(point.x() - centres[size_t(i)].x(), point.y() - centres[size_t(i)].y());
        // Strictly less, so a point equally far from two dots goes to the lower index.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    return chart::allCases<chart::Anchor>()[size_t(nearest)];
}

QPointF anchorDotCentre(chart::Anchor anchor, const QRectF& bounds)
{
    return anchorDotCentres(bounds)[size_t(anchor)];
}

QRectF anchorGridBackground(const QRectF& bounds) { return bounds.adjusted(0.5, 0.5, -0.5, -0.5); }

std::vector<QLineF> anchorGuideLines(chart::Anchor anchor, const QRectF& bounds)
{
    const QRectF background = anchorGridBackground(bounds);
    const QPointF dot = anchorDotCentre(anchor, bounds);
    const int index = int(anchor);
    std::vector<QLineF> lines;
    // A middle column or row gets no line in that direction: anchor 0 yields two lines, anchor 1
    // one and the centre, 4, none.
    if (index % 3 == 0)
        lines.emplace_back(dot, QPointF(background.left(), dot.y()));
    else if (index % 3 == 2)
        lines.emplace_back(dot, QPointF(background.right(), dot.y()));
    if (index / 3 == 0)
        lines.emplace_back(dot, QPointF(dot.x(), background.top()));
    else if (index / 3 == 2)
        lines.emplace_back(dot, QPointF(dot.x(), background.bottom()));
    return lines;
}

} // namespace vorn::inspector
