#include "VornTrevani/ControlsViews/ReadingOrderFocus.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

// A part of a widget as it is read: a child, or a widget laid over one
// (handed down from an owner further up), with its rectangle in the
// widget's coordinates and what lies over it in turn.
struct Part {
    QWidget* widget;
    QRect rect;
    std::vector<Part> laidOver;
};

// Whether `a` is read before `b`, two parts of one widget.
bool readsBefore(const Part& a, const Part& b)
{
    const QRect& one = a.rect;
    const QRect& two = b.rect;
    const int overlap = std::min(one.bottom(), two.bottom()) - std::max(one.top(), two.top());
    const int shorter = std::min(one.height(), two.height());
    if (overlap * 2 > shorter)
        return one.left() < two.left();
    return one.top() < two.top();
}

void collect(QWidget* widget, std::vector<Part> laidOver, QList<QWidget*>& order)
{
    order.append(widget);
    std::vector<Part> parts;
    for (QObject* child : widget->children())
        if (auto* shown = qobject_cast<QWidget*>(child); shown && !shown->isWindow() && !shown->isHidden())
            parts.push_back({shown, shown->geometry(), {}});
    // What lies over a part is on top of it: after the children.
    for (Part& over : laidOver)
        parts.push_back(std::move(over));
    // A part laid over one below it (a divider's bar over a splitter's
    // handle, a floating bar over a view) is read where it lies among the
    // parts of the one it covers, not after all of them: the nearest
    // below it whose rectangle holds it takes it.
    std::vector<bool> handedDown(parts.size(), false);
    for (size_t above = parts.size(); above-- > 1;)
        for (size_t below = above; below-- > 0;)
            if (!handedDown[below] && parts[below].rect.contains(parts[above].rect)) {
                Part moved = std::move(parts[above]);
                moved.rect.translate(-parts[below].rect.topLeft());
                parts[below].laidOver.push_back(std::move(moved));
                handedDown[above] = true;
                break;
            }
    // Insertion in reading order: the relation need not be a strict weak
    // order (a child beside two that are above each other), and a stable
    // insertion keeps the made order among those it cannot tell apart.
    std::vector<size_t> sorted;
    for (size_t at = 0; at < parts.size(); ++at) {
        if (handedDown[at])
            continue;
        size_t place = sorted.size();
        while (place > 0 && readsBefore(parts[at], parts[sorted[place - 1]]))
            --place;
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(place), at);
    }
    for (const size_t at : sorted)
        collect(parts[at].widget, std::move(parts[at].laidOver), order);
}

bool isStop(const QWidget* widget, const QWidget* window)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() && widget->isEnabled()
        && widget->isVisibleTo(window) && widget->width() > 0 && widget->height() > 0;
}

} // namespace

QList<QWidget*> widgetsInReadingOrder(QWidget& window)
{
    QList<QWidget*> order;
    collect(&window, {}, order);
    return order;
}

QList<QWidget*> tabStopsInReadingOrder(QWidget& window)
{
    QList<QWidget*> stops;
    for (QWidget* widget : widgetsInReadingOrder(window))
        if (isStop(widget, &window))
            stops.append(widget);
    return stops;
}

bool focusNextInReadingOrder(QWidget& window, bool forward)
{
    const QList<QWidget*> order = widgetsInReadingOrder(window);
    // Where the keyboard is: the focus widget, or the nearest of its
    // owners in the order (a part read through its control).
    QWidget* focus = QApplication::focusWidget();
    qsizetype at = -1;
    for (QWidget* from = focus; from && at < 0 && from != &window; from = from->parentWidget())
        at = order.indexOf(from);
    if (at < 0)
        at = forward ? order.size() - 1 : 0;
    const qsizetype count = order.size();
    for (qsizetype step = 1; step <= count; ++step) {
        QWidget* candidate = order[((at + (forward ? step : -step)) % count + count) % count];
        if (candidate != focus && isStop(candidate, &window)) {
            candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace vorn
