#include "VornTrevani/ControlsViews/ReadingOrderFocus.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

#include <algorithm>

namespace vorn {

namespace {

// Whether `a` is read before `b`, two children of one widget.
bool readsBefore(const QWidget* a, const QWidget* b)
{
    const QRect one = a->geometry();
    const QRect two = b->geometry();
    const int overlap = std::min(one.bottom(), two.bottom()) - std::max(one.top(), two.top());
    const int shorter = std::min(one.height(), two.height());
    if (overlap * 2 > shorter)
        return one.left() < two.left();
    return one.top() < two.top();
}

void collect(QWidget* widget, QList<QWidget*>& order)
{
    order.append(widget);
    QList<QWidget*> children;
    for (QObject* child : widget->children())
        if (auto* shown = qobject_cast<QWidget*>(child); shown && !shown->isWindow() && !shown->isHidden())
            children.append(shown);
    // Insertion in reading order: the relation need not be a strict weak
    // order (a child beside two that are above each other), and a stable
    // insertion keeps the made order among those it cannot tell apart.
    QList<QWidget*> sorted;
    for (QWidget* child : std::as_const(children)) {
        qsizetype at = sorted.size();
        while (at > 0 && readsBefore(child, sorted[at - 1]))
            --at;
        sorted.insert(at, child);
    }
    // A child lying wholly over a sibling (a bar placed over a splitter's
    // divider, a card over a chart) is read where it stands among that
    // sibling's parts, not after all of them.
    const auto overlaid = [&](const QWidget* child) -> QWidget* {
        for (QWidget* under : std::as_const(sorted))
            if (under != child && under->geometry().contains(child->geometry())
                && !child->geometry().contains(under->geometry()))
                return under;
        return nullptr;
    };
    QHash<const QWidget*, QList<QWidget*>> over;
    for (QWidget* child : std::as_const(sorted))
        if (QWidget* under = overlaid(child))
            over[under].append(child);
    for (QWidget* child : std::as_const(sorted)) {
        if (overlaid(child))
            continue;
        QList<QWidget*> part;
        collect(child, part);
        for (QWidget* lying : over.value(child)) {
            QList<QWidget*> itsPart;
            collect(lying, itsPart);
            const int top = lying->geometry().top();
            qsizetype at = part.size();
            for (qsizetype i = 1; i < part.size(); ++i)
                if (part[i]->mapTo(widget, QPoint()).y() >= top) {
                    at = i;
                    break;
                }
            for (qsizetype i = 0; i < itsPart.size(); ++i)
                part.insert(at + i, itsPart[i]);
        }
        order += part;
    }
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
    collect(&window, order);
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
