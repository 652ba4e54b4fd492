#pragma once
// How clicks, the rubber band and the arrow keys change the canvas's selection of elements.
// Pure functions over element ids; the canvas applies the result through the
// document's selection manager.

#include <VornCore/Foundation/Uuid.h>

#include <QRectF>

#include <optional>
#include <set>
#include <vector>

namespace vorn {

// The selection after a click on an element. With Shift (`extending`) the
// element leaves the selection when it was in it and joins it otherwise.
// Without Shift the element alone is selected, unless it already was among
// the selected: then nothing changes (none), so that a drag moves them all.
[[nodiscard]] std::optional<std::set<Uuid>> selectionAfterClick(
    const std::set<Uuid>& selected, const Uuid& clicked, bool extending);

struct SelectableElement {
    Uuid id;
    QRectF frame;
};

// The selection while the band from `start` to `point` is dragged: every
// element the band touches, plus, with Shift at this moment, what was
// selected when the band began.
[[nodiscard]] std::set<Uuid> selectionInBand(const std::vector<SelectableElement>& elements, QPointF start,
    QPointF point, bool extending, const std::set<Uuid>& selectedAtStart);

struct NeighbourSelection {
    Uuid target;           // raised (and revealed with Alt)
    std::set<Uuid> selection;
};

// Right (`forward`) or Left arrow: the element after the last selected one
// (after the last comes the first), or before the first selected one, in the
// order of `visible` (the document's visible items). Shift adds it to the
// selection. Without a selection, Right takes the last element and Left the
// first. None when nothing is visible or the anchor is not among `visible`.
[[nodiscard]] std::optional<NeighbourSelection> neighbourSelection(
    const std::vector<Uuid>& visible, const std::set<Uuid>& selected, bool forward, bool extending);

} // namespace vorn
