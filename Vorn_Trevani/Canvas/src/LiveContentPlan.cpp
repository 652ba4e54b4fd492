/*
 * Decides which cards get live content and which lose it, from their distance to the visible area
 * and a limit per turn. A caller repeats the plan while morePending is set.
 */
#include "VornTrevani/Canvas/LiveContentPlan.h"

#include <QLineF>

#include <algorithm>
#include <utility>

namespace vorn {

// The growth applies to each side, so 0.5 doubles the width and height and 1.0 triples them.
QRectF liveArea(const QRectF& visible, double grownBy)
{
    const double dx = visible.width() * grownBy, dy = visible.height() * grownBy;
    return visible.adjusted(-dx, -dy, dx, dy);
}

LiveContentPlan planLiveContent(const std::vector<LiveContentCandidate>& candidates, const std::set<Uuid>& live,
    const QRectF& visible, std::size_t perTurn)
{
    LiveContentPlan plan;
    if (visible.isEmpty())
        return plan;
    const QRectF makeArea = liveArea(visible, 0.5);
    // Keeping reaches further than making, so a card near the border does not flip between the two
    // on small scrolls.
    const QRectF keepArea = liveArea(visible, 1.0);
    std::vector<std::pair<double, Uuid>> waiting;
    for (const LiveContentCandidate& candidate : candidates) {
        // A card without a size shows nothing, live or not.
        const bool usable = !candidate.frame.isEmpty();
        if (live.count(candidate.id)) {
            if (!usable || !keepArea.intersects(candidate.frame))
                plan.toDrop.push_back(candidate.id);
        } else if (usable && makeArea.intersects(candidate.frame)) {
            waiting.emplace_back(QLineF(candidate.frame.center(), visible.center()).length(), candidate.id);
        }
    }
    // Nearest to the centre first; equal distances keep the candidates' order.
    std::stable_sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, id] : waiting) {
        // Tested before adding, so the flag means at least one card was left out.
        if (plan.toMake.size() == perTurn) {
            plan.morePending = true;
            break;
        }
        plan.toMake.push_back(id);
    }
    return plan;
}

} // namespace vorn
