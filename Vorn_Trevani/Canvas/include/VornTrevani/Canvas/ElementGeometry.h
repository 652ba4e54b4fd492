#pragma once
// Writing what the canvas's element views show back into the document's
// items, and deciding which element views to make and drop. A finished move,
// resize, placement or raise is one change of the item list: every item whose
// rectangle or z-order differs is updated, the list is announced once
// (Document::itemsChanged) and the document is marked edited, so that closing
// asks to save and the layout is never lost silently. Main thread only.

#include "VornTrevani/Document/DocumentItem.h"

#include <VornCore/Foundation/Uuid.h>

#include <QRectF>

#include <set>
#include <vector>

namespace vorn {

class Document;

struct ElementGeometry {
    Uuid id;
    QRectF rect;
    double zOrder = 0;
};

// True when some item changed. Entries for unknown ids, and rectangles or
// z-orders that are not finite, are skipped (an item never stores a value a
// project file cannot hold).
bool applyElementGeometry(Document& document, const std::vector<ElementGeometry>& geometry);

struct ElementViewPlan {
    std::vector<DocumentItemPtr> toCreate; // in document order
    std::vector<Uuid> toRemove;            // views whose items are gone or hidden
};

// Which views a reconcile makes and removes: a visible item gets a view
// unless it has one or one is already on its way (`pending`), so that two
// reconciles in a row never give an item two views.
[[nodiscard]] ElementViewPlan planElementViews(
    const std::vector<DocumentItemPtr>& items, const std::set<Uuid>& withView, const std::set<Uuid>& pending);

} // namespace vorn
