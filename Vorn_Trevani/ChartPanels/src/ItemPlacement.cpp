/*
 * Picks a frame for an item near an anchor rectangle. findFreeFrame walks the candidates in the
 * order candidateFrames lists them and takes the first that fits the extent and keeps clear of the
 * occupied frames, so that order is the preference.
 */
#include "VornTrevani/ChartPanels/ItemPlacement.h"

#include <algorithm>

namespace vorn {

bool isChartItem(const chart::ChartItem& item)
{
    // Only these four kinds count here; a legend, for one, gives false.
    switch (item.kind()) {
    case chart::ChartItemKind::text:
    case chart::ChartItemKind::rect:
    case chart::ChartItemKind::image:
    case chart::ChartItemKind::annotation:
        return true;
    default:
        return false;
    }
}

std::vector<QRectF> candidateFrames(QSizeF size, const QRectF& anchor)
{
    constexpr double spacing = 40;
    const double w = size.width();
    const double h = size.height();
    std::vector<QRectF> candidates;
    candidates.reserve(32);
    for (int ring = 0; ring < 4; ++ring) {
        // With anchor.right() 100 and width 60, ring 0 starts at 140 and ring 1 at 240.
        const double right = anchor.right() + spacing + (w + spacing) * ring;
        const double below = anchor.bottom() + spacing + (h + spacing) * ring;
        const double left = anchor.left() - spacing - w - (w + spacing) * ring;
        const double above = anchor.top() - spacing - h - (h + spacing) * ring;
        // Straight neighbours come before diagonals; eight per ring fill the 32 reserved.
        for (const QPointF origin : {QPointF(right, anchor.top()), QPointF(anchor.left(), below),
                 QPointF(left, anchor.top()), QPointF(anchor.left(), above), QPointF(right, below), QPointF(left, below),
                 QPointF(right, above), QPointF(left, above)})
            candidates.emplace_back(origin, size);
    }
    return candidates;
}

QRectF findFreeFrame(const std::vector<QRectF>& frames, QSizeF size, const QRectF& anchor, QSizeF extent)
{
    std::vector<QRectF> occupied;
    for (const QRectF& frame : frames)
        if (!frame.isEmpty())
            occupied.push_back(frame);
    for (const QRectF& candidate : candidateFrames(size, anchor)) {
        if (candidate.left() < 0 || candidate.top() < 0 || candidate.right() > extent.width()
            || candidate.bottom() > extent.height())
            continue;
        // Requires a 20-unit gap; exactly 20 passes, as touching edges do not intersect.
        const QRectF grown = candidate.adjusted(-20, -20, 20, 20);
        if (std::none_of(occupied.begin(), occupied.end(), [&](const QRectF& frame) { return frame.intersects(grown); }))
            return candidate;
    }
    double rightmost = anchor.right();
    if (!occupied.empty()) {
        rightmost = occupied.front().right();
        for (const QRectF& frame : occupied)
            rightmost = std::max(rightmost, frame.right());
    }
    // The fallback may overlap others. With extent 800, width 100 and rightmost 750, x is 700, not
    // 790.
    const double x = std::min(std::max(extent.width() - size.width(), 0.0), rightmost + 40);
    const double y = std::min(std::max(extent.height() - size.height(), 0.0), std::max(anchor.top(), 0.0));
    return {QPointF(x, y), size};
}

} // namespace vorn
