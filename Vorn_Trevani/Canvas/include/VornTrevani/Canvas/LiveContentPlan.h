#pragma once
// Which canvas cards show their live content (a frame's own view, in a proxy)
// and which fall back to their plain card. A live table costs a widget tree
// and its queries, so only cards near what is on screen are live: a card
// goes live when it meets the visible area grown by half its size on each
// side, and stays live until it leaves an area grown by a whole size, so
// that a small scroll back and forth makes and drops nothing. Pure; canvas
// coordinates.

#include <VornCore/Foundation/Uuid.h>

#include <QRectF>

#include <cstddef>
#include <set>
#include <vector>

namespace vorn {

struct LiveContentCandidate {
    Uuid id;
    QRectF frame;
};

struct LiveContentPlan {
    // Nearest to the middle of what is visible first, at most `perTurn`.
    std::vector<Uuid> toMake;
    std::vector<Uuid> toDrop;
    // More cards wait to go live than this turn makes: plan again next turn.
    bool morePending = false;
};

[[nodiscard]] QRectF liveArea(const QRectF& visible, double grownBy);

[[nodiscard]] LiveContentPlan planLiveContent(const std::vector<LiveContentCandidate>& candidates,
    const std::set<Uuid>& live, const QRectF& visible, std::size_t perTurn);

} // namespace vorn
