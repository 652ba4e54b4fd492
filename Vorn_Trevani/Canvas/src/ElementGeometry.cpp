/*
 * Writes moved or restacked elements back to the document and works out which canvas views to
 * create or remove. The two halves are independent: one changes items, the other compares them
 * with the existing views and changes nothing.
 */
#include "VornTrevani/Canvas/ElementGeometry.h"

#include "VornTrevani/Document/Document.h"

#include <cmath>

namespace vorn {

namespace {

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

} // namespace

bool applyElementGeometry(Document& document, const std::vector<ElementGeometry>& geometry)
{
    bool changed = false;
    for (const ElementGeometry& entry : geometry) {
        const DocumentItemPtr item = document.item(entry.id);
        if (!item)
            continue;
        // Position and stacking are checked apart, so a bad rectangle does not block a valid
        // zOrder. NaN never equals itself and would otherwise count as a change each time.
        if (isFinite(entry.rect) && item->rect() != entry.rect) {
            item->setRect(entry.rect);
            changed = true;
        }
        if (std::isfinite(entry.zOrder) && item->zOrder() != entry.zOrder) {
            item->setZOrder(entry.zOrder);
            changed = true;
        }
    }
    // Applying the same geometry again leaves the document's change count alone.
    if (!changed)
        return false;
    document.setItems(document.items());
    document.updateChangeCount(Document::ChangeKind::done);
    return true;
}

ElementViewPlan planElementViews(
    const std::vector<DocumentItemPtr>& items, const std::set<Uuid>& withView, const std::set<Uuid>& pending)
{
    ElementViewPlan plan;
    std::set<Uuid> shown;
    for (const DocumentItemPtr& item : items) {
        if (item->isHidden() || !item->isPlacedOnCanvas())
            continue;
        // An id listed twice still gets one view.
        if (!shown.insert(item->id()).second)
            continue;
        // A pending view is on its way, so creating it here would make a second one.
        if (!withView.count(item->id()) && !pending.count(item->id()))
            plan.toCreate.push_back(item);
    }
    for (const Uuid& id : withView)
        if (!shown.count(id))
            plan.toRemove.push_back(id);
    return plan;
}

} // namespace vorn
