#pragma once
// A person's hands in the end-to-end roads: input as the window system
// delivers it — to the window under the widget, at the widget's point — so
// that grabs, popups, shortcuts, drags and context menus behave as they do
// for a person; and the visible top-level window of a type.
//
// Main thread of the composed application, on a virtual display.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace vorn::test {

template <typename Widget>
Widget* visibleTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

inline QWindow* windowOf(QWidget* widget)
{
    return widget->window()->windowHandle();
}

inline QPoint inWindow(QWidget* widget, QPoint point)
{
    return widget->mapTo(widget->window(), point);
}

inline void click(QWidget* widget, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(windowOf(widget), button, {}, inWindow(widget, point));
}

// A click in the middle of the widget (a button, a field).
inline void click(QWidget* widget)
{
    click(widget, widget->rect().center());
}

inline void doubleClick(QWidget* widget, QPoint point)
{
    QTest::mouseDClick(windowOf(widget), Qt::LeftButton, {}, inWindow(widget, point));
}

inline void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(windowOf(widget), key, modifiers);
}

inline void type(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        QTest::keyClick(windowOf(widget), character.toLatin1());
}

} // namespace vorn::test
