/*
 * Works out canvas selections from clicks, rubber bands and next or previous steps, returning new
 * sets and leaving the inputs unchanged.
 */
#include "VornTrevani/Canvas/CanvasSelectionRules.h"

#include <algorithm>

namespace vorn {

std::optional<std::set<Uuid>> selectionAfterClick(const std::set<Uuid>& selected, const Uuid& clicked, bool extending)
{
    const bool wasSelected = selected.count(clicked) > 0;
    if (extending) {
        std::set<Uuid> result = selected;
        if (wasSelected)
            result.erase(clicked);
        else
            result.insert(clicked);
        return result;
    }
    // No value means the selection stays as it is, so a plain click on one of several selected
    // elements keeps them all.
    if (wasSelected)
        return std::nullopt;
    return std::set<Uuid>{clicked};
}

std::set<Uuid> selectionInBand(const std::vector<SelectableElement>& elements, QPointF start, QPointF point,
    bool extending, const std::set<Uuid>& selectedAtStart)
{
    // Dragging up or left gives a negative size, which normalizing turns into a proper rectangle
    // before the overlap test.
    const QRectF band = QRectF(start, point).normalized();
    std::set<Uuid> hits;
    for (const SelectableElement& element : elements)
        if (element.frame.intersects(band))
            hits.insert(element.id);
    if (extending)
        hits.insert(selectedAtStart.begin(), selectedAtStart.end());
    return hits;
}

std::optional<NeighbourSelection> neighbourSelection(
    const std::vector<Uuid>& visible, const std::set<Uuid>& selected, bool forward, bool extending)
{
    if (visible.empty())
        return std::nullopt;
    if (selected.empty()) {
        const Uuid target = forward ? visible.back() : visible.front();
        return NeighbourSelection{target, {target}};
    }
    // The anchor is the last or first id in the set's own order, not in the visible order. If it
    // is not visible, there is no step to take.
    const Uuid& anchor = forward ? *selected.rbegin() : *selected.begin();
    const auto at = std::find(visible.begin(), visible.end(), anchor);
    if (at == visible.end())
        return std::nullopt;
    const std::size_t index = std::size_t(at - visible.begin());
    const std::size_t count = visible.size();
    // Wraps at both ends. Adding count first keeps the unsigned index from going below zero: index
    // 0 of 4 steps back to 3.
    const Uuid target = visible[forward ? (index + 1) % count : (index + count - 1) % count];
    std::set<Uuid> selection = extending ? selected : std::set<Uuid>{};
    selection.insert(target);
    return NeighbourSelection{target, std::move(selection)};
}

} // namespace vorn
