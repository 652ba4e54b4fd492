#pragma once
// How assistive technology reads what we paint ourselves: a card or a node
// on a QGraphicsView's scene, or a widget that draws its own face. Qt reads
// no QGraphicsItem at all, and a painted widget only as a nameless box, so
// a screen reader would find neither.
//
// Such an item derives from AccessibleItem (besides QGraphicsObject or
// QWidget); its element reads the item live: its name, description, role
// and state, and its place on the screen. A view made readable by
// enableSceneAccessibility is one element (a canvas, a list…) whose
// children are its scene's accessible items in reading order (top to
// bottom, then left to right); a point finds the topmost one under it. A
// widget item keeps its child widgets as its children. Main thread only.

#include <QAccessible>
#include <QString>

class QGraphicsView;
class QObject;

namespace vorn {

class AccessibleItem {
public:
    virtual ~AccessibleItem() = default;

    [[nodiscard]] virtual QString accessibleItemName() const = 0;
    [[nodiscard]] virtual QString accessibleItemDescription() const { return {}; }
    [[nodiscard]] virtual QAccessible::Role accessibleItemRole() const = 0;
    // Invisible and offscreen are added from the item and its view.
    [[nodiscard]] virtual QAccessible::State accessibleItemState() const = 0;
    // A widget a scene item shows inside itself (a proxy's), read as its
    // only child.
    [[nodiscard]] virtual QObject* accessibleItemContent() const { return nullptr; }
};

// Lets assistive technology read the AccessibleItems (a widget item calls
// it when it is made; only the first call installs).
void installPaintedItemAccessibility();

// Makes `view` read as an element of `role` named `name`, its children the
// scene's accessible items.
void enableSceneAccessibility(QGraphicsView& view, QAccessible::Role role, const QString& name);

// Tells assistive technology that these states of `item` changed.
void announceAccessibleStateChange(QObject* item, QAccessible::State changed);

} // namespace vorn
