/*
 * Makes self-painting widgets and graphics items readable to assistive technology through Qt's
 * accessibility interfaces. A factory chooses a wrapper for each object: one for views marked by
 * enableSceneAccessibility, one for scene items and one for widgets that implement AccessibleItem.
 * A marked view lists its scene's items as children, and each item finds its way back to the view
 * through the same mark. The wrappers keep no list of children; they work it out from the live
 * scene at every query.
 */
#include "VornTrevani/ControlsViews/PaintedItemAccessibility.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace vorn {

namespace {

// Besides holding the role, this property is the mark of a view that reads its scene: the factory
// and readingView test only whether it is set.
constexpr const char* roleProperty = "vornSceneAccessibleRole";
constexpr const char* nameProperty = "vornSceneAccessibleName";

// A cross-cast: AccessibleItem is a base beside QObject, shared by widgets and graphics objects.
// Null in gives null out.
AccessibleItem* accessibleItem(QObject* object)
{
    return dynamic_cast<AccessibleItem*>(object);
}

// The view that shows the item's scene and reads it (the first such view).
QGraphicsView* readingView(const QGraphicsItem& item)
{
    // An item outside any scene has no view, and so no accessible parent and an empty rectangle.
    if (!item.scene())
        return nullptr;
    const QList<QGraphicsView*> views = item.scene()->views();
    const auto found = std::find_if(views.begin(), views.end(),
        [](QGraphicsView* view) { return view->property(roleProperty).isValid(); });
    return found == views.end() ? nullptr : *found;
}

// The scene's accessible items in reading order.
QList<QGraphicsObject*> readableItems(const QGraphicsView& view)
{
    QList<QGraphicsObject*> items;
    if (!view.scene())
        return items;
    for (QGraphicsItem* item : view.scene()->items()) {
        QGraphicsObject* object = item->toGraphicsObject();
        // Hidden items drop out, but items scrolled out of view stay listed and are reported as
        // offscreen by their state.
        if (object && accessibleItem(object) && object->isVisible())
            items.append(object);
    }
    // Rows are matched by exact top edge: items at (200, 0), (0, 0) and (0, 50) read as (0, 0),
    // (200, 0), (0, 50), while a top of 0.5 comes after every top of 0. A tolerance here would
    // break the strict ordering the sort requires. Full ties keep the order the scene returned.
    std::stable_sort(items.begin(), items.end(), [](const QGraphicsObject* a, const QGraphicsObject* b) {
        const QRectF first = a->sceneBoundingRect();
        const QRectF second = b->sceneBoundingRect();
        if (first.top() != second.top())
            return first.top() < second.top();
        return first.left() < second.left();
    });
    return items;
}

// The interface of one scene item. It can outlive its item, so the methods check the guarded
// pointer before asking the item anything.
class SceneItemAccessible final : public QAccessibleObject {
public:
    explicit SceneItemAccessible(QGraphicsObject* item)
        : QAccessibleObject(item)
        , m_item(item)
    {
    }

    bool isValid() const override { return m_item && QAccessibleObject::isValid(); }

    QAccessibleInterface* parent() const override
    {
        QGraphicsView* view = m_item ? readingView(*m_item) : nullptr;
        return view ? QAccessible::queryAccessibleInterface(view) : nullptr;
    }

    // An item has at most one child, the object it names as its content.
    int childCount() const override { return content() ? 1 : 0; }

    QAccessibleInterface* child(int index) const override
    {
        QObject* shown = content();
        return index == 0 && shown ? QAccessible::queryAccessibleInterface(shown) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        QObject* shown = content();
        // Compared by underlying object, not by interface pointer.
        return child && shown && child->object() == shown ? 0 : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* shown = child(0);
        return shown && shown->rect().contains(x, y) ? shown : nullptr;
    }

    QString text(QAccessible::Text kind) const override
    {
        const AccessibleItem* item = m_item ? accessibleItem(m_item) : nullptr;
        if (!item)
            return {};
        switch (kind) {
        case QAccessible::Name:
            return item->accessibleItemName();
        case QAccessible::Description:
            return item->accessibleItemDescription();
        default:
            return {};
        }
    }

    QAccessible::Role role() const override
    {
        const AccessibleItem* item = m_item ? accessibleItem(m_item) : nullptr;
        return item ? item->accessibleItemRole() : QAccessible::NoRole;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const AccessibleItem* item = m_item ? accessibleItem(m_item) : nullptr;
        if (!item) {
            state.invalid = true;
            return state;
        }
        state = item->accessibleItemState();
        QGraphicsView* view = readingView(*m_item);
        // The null test on the view must come before the offscreen test, which maps through it.
        // Invisible takes precedence, so the two flags are never both added here.
        if (!m_item->isVisible() || !view || !view->isVisible())
            state.invisible = true;
        else if (!view->viewport()->rect().intersects(
                     view->mapFromScene(m_item->sceneBoundingRect()).boundingRect()))
            state.offscreen = true;
        return state;
    }

    QRect rect() const override
    {
        QGraphicsView* view = m_item ? readingView(*m_item) : nullptr;
        if (!view)
            return {};
        // Mapping a scene rectangle yields a polygon, since the view may be rotated; its bounding
        // box is used. At a zoom of 2, an item 100 by 40 comes out about 200 by 80.
        const QRect inViewport = view->mapFromScene(m_item->sceneBoundingRect()).boundingRect();
        return QRect(view->viewport()->mapToGlobal(inViewport.topLeft()), inViewport.size());
    }

private:
    QObject* content() const
    {
        const AccessibleItem* item = m_item ? accessibleItem(m_item) : nullptr;
        return item ? item->accessibleItemContent() : nullptr;
    }

    QPointer<QGraphicsObject> m_item;
};

class SceneViewAccessible final : public QAccessibleWidget {
public:
    // Role and name are read once, at creation; a role property changed later does not reach an
    // existing interface.
    explicit SceneViewAccessible(QGraphicsView* view)
        : QAccessibleWidget(view, QAccessible::Role(view->property(roleProperty).toInt()),
              view->property(nameProperty).toString())
    {
    }

    // Collected and sorted anew at each call, so an index holds only until items move, appear or
    // hide.
    int childCount() const override { return int(readableItems(*graphicsView()).size()); }

    QAccessibleInterface* child(int index) const override
    {
        const QList<QGraphicsObject*> items = readableItems(*graphicsView());
        return index >= 0 && index < items.size() ? QAccessible::queryAccessibleInterface(items[index]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        const QList<QGraphicsObject*> items = readableItems(*graphicsView());
        for (int index = 0; index < items.size(); ++index) {
            if (items[index] == child->object())
                return index;
        }
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        QGraphicsView* view = graphicsView();
        const QPoint inViewport = view->viewport()->mapFromGlobal(QPoint(x, y));
        // The view returns the topmost item first, so the first one with an accessible item among
        // itself and its ancestors answers for the point.
        for (QGraphicsItem* item : view->items(inViewport)) {
            // An item's own children (a card's proxy) answer for the item.
            for (QGraphicsItem* current = item; current; current = current->parentItem()) {
                QGraphicsObject* object = current->toGraphicsObject();
                if (object && accessibleItem(object))
                    return QAccessible::queryAccessibleInterface(object);
            }
        }
        return nullptr;
    }

private:
    // The cast holds because the constructor accepts nothing but a QGraphicsView.
    QGraphicsView* graphicsView() const { return static_cast<QGraphicsView*>(widget()); }
};

// A painted widget: its own name, role and state, its child widgets.
class PaintedWidgetAccessible final : public QAccessibleWidget {
public:
    explicit PaintedWidgetAccessible(QWidget* widget)
        : QAccessibleWidget(widget)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        const AccessibleItem* item = accessibleItem(widget());
        if (item && kind == QAccessible::Name)
            return item->accessibleItemName();
        if (item && kind == QAccessible::Description)
            return item->accessibleItemDescription();
        // Other kinds of text, such as help or value, come from the widget itself.
        return QAccessibleWidget::text(kind);
    }

    QAccessible::Role role() const override
    {
        const AccessibleItem* item = accessibleItem(widget());
        return item ? item->accessibleItemRole() : QAccessibleWidget::role();
    }

    QAccessible::State state() const override
    {
        // Qt's own flags, such as focused or disabled, are the base; from the item only the flags
        // named below are taken. Hot tracking is combined, so either source can turn it on.
        QAccessible::State state = QAccessibleWidget::state();
        if (const AccessibleItem* item = accessibleItem(widget())) {
            const QAccessible::State own = item->accessibleItemState();
            state.selectable = own.selectable;
            state.selected = own.selected;
            state.expandable = own.expandable;
            state.expanded = own.expanded;
            state.collapsed = own.collapsed;
            state.busy = own.busy;
            state.hotTracked = state.hotTracked || own.hotTracked;
        }
        return state;
    }
};

// Returning null leaves the object to Qt's standard handling. The marked view is tested first, so
// it gets the scene wrapper even if it also implements AccessibleItem.
QAccessibleInterface* paintedItemAccessibleFactory(const QString&, QObject* object)
{
    if (!object)
        return nullptr;
    if (object->isWidgetType()) {
        auto* view = qobject_cast<QGraphicsView*>(object);
        if (view && view->property(roleProperty).isValid())
            return new SceneViewAccessible(view);
        return accessibleItem(object) ? new PaintedWidgetAccessible(static_cast<QWidget*>(object)) : nullptr;
    }
    auto* item = qobject_cast<QGraphicsObject*>(object);
    return item && accessibleItem(item) ? new SceneItemAccessible(item) : nullptr;
}

} // namespace

void installPaintedItemAccessibility()
{
    // The static initialiser runs once per process, so repeated calls do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(&paintedItemAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// Call this before anything asks for the view's interface: Qt caches interfaces per object, and
// one made earlier would not list the scene's items.
void enableSceneAccessibility(QGraphicsView& view, QAccessible::Role role, const QString& name)
{
    installPaintedItemAccessibility();
    view.setProperty(roleProperty, int(role));
    view.setProperty(nameProperty, name);
    // Last on purpose: setting the name notifies accessibility, which can create the interface at
    // once, and the factory needs both properties by then.
    view.setAccessibleName(name);
}

// Call after the item's state has changed. The flags in `changed` say which states differ, not
// their new values: deselecting also passes selected as true, and the new value is read through
// state().
void announceAccessibleStateChange(QObject* item, QAccessible::State changed)
{
    if (!item || !QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(item, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace vorn
