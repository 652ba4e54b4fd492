#include "VornTrevani/Canvas/CanvasSelectionRules.h"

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
    if (wasSelected)
        return std::nullopt;
    return std::set<Uuid>{clicked};
}

std::set<Uuid> selectionInBand(const std::vector<SelectableElement>& elements, QPointF start, QPointF point,
    bool extending, const std::set<Uuid>& selectedAtStart)
{
    const QRectF band = QRectF(start, point).normalized();
    std::set<Uuid> hits;
    for (const SelectableElement& element : elements)
        if (element.frame.intersects(band))
            hits.insert(element.id);
    if (extending)
        hits.insert(selectedAtStart.begin(), selectedAtStart.end());
    return hits;
}

} // namespace vorn
