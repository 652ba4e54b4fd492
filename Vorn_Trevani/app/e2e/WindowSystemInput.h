#pragma once
// A person's hands in the end-to-end roads: input as the window system
// delivers it — to the window under the widget, at the widget's point — so
// that grabs, popups, shortcuts, drags and context menus behave as they do
// for a person; the visible top-level window of a type; and menus walked
// with the keys.
//
// Main thread of the composed application, on a virtual display.

#include "VornTrevani/ControlsViews/MenuAccelerators.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <iterator>

namespace vorn::test {

template <typename Widget>
Widget* visibleTopLevel()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Widget*>(widget); found && found->isVisible())
            return found;
    return nullptr;
}

// The shown child of that type: closed sheets may linger a moment before
// they are deleted.
template <class Widget>
Widget* visibleChild(QWidget* parent)
{
    for (Widget* child : parent->findChildren<Widget*>())
        if (child->isVisible())
            return child;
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

// A key pressed and let go, with its modifiers, as the window system sends
// each of these events: to the widget's window as it is when the event is
// sent, the event loop running after each. Qt replaces a shown window's
// native window when the first web view draws in it (the first chart); the
// key's release then goes to the new one, as the display server sends it.
// (QTest's own key click sends every event to the window it was first given,
// freed by then.) Ends early when the widget goes.
inline void keyClickFollowingTheWindow(QWidget* widget, Qt::Key key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    const QPointer<QWidget> target(widget);
    const auto send = [&](bool down, int code, Qt::KeyboardModifiers held, const QString& typed) {
        if (!target)
            return false;
        QTest::simulateEvent(windowOf(target), down, code, held, typed, false);
        return true;
    };
    // The modifiers go down and up in the order QTest uses.
    struct Modifier {
        Qt::KeyboardModifier flag;
        Qt::Key key;
    };
    const Modifier order[] = {{Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control},
        {Qt::AltModifier, Qt::Key_Alt}, {Qt::MetaModifier, Qt::Key_Meta}};
    Qt::KeyboardModifiers held;
    for (const Modifier& modifier : order)
        if (modifiers & modifier.flag) {
            if (!send(true, modifier.key, held, QString()))
                return;
            held |= modifier.flag;
        }
    if (!send(true, key, modifiers, text) || !send(false, key, modifiers, text))
        return;
    for (auto it = std::rbegin(order); it != std::rend(order); ++it)
        if (modifiers & it->flag) {
            if (!send(false, it->key, held, QString()))
                return;
            held &= ~it->flag;
        }
}

inline void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    const char ascii = QTest::keyToAscii(key);
    keyClickFollowingTheWindow(widget, key, ascii ? QString(QChar::fromLatin1(ascii)) : QString(), modifiers);
}

// Each key runs the event loop: a widget closed meanwhile (an editor the
// view took away) ends the typing, and the caller's check of it fails.
inline void type(QWidget* widget, const QString& text)
{
    const QPointer<QWidget> target(widget);
    for (const QChar character : text) {
        if (!target)
            return;
        const char ascii = character.toLatin1();
        keyClickFollowingTheWindow(target, QTest::asciiToKey(ascii), QString(QChar::fromLatin1(ascii)), {});
    }
}

// The menu a click or key opened (not `previous`), once it shows; none
// after `timeoutMs`.
inline QMenu* openedPopup(int timeoutMs, const QMenu* previous = nullptr)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && menu != previous && menu->isVisible())
            return menu;
        if (deadline.hasExpired())
            return nullptr;
        QTest::qWait(10);
    }
}

// A menu entry's or title's text as a person reads it: without the mark of
// its accelerator letter.
inline QString menuText(const QAction* entry)
{
    return withoutAcceleratorLetter(entry->text());
}

// The entry of `window`'s menu bar at `path` (a title, then the entries
// down to it), as its menu shows it when it opens; none when one is missing.
inline QAction* menuBarEntry(const QMainWindow& window, const QStringList& path)
{
    QMenu* menu = nullptr;
    for (QAction* title : window.menuBar()->actions())
        if (title->menu() && menuText(title) == path.front())
            menu = title->menu();
    QAction* found = nullptr;
    for (qsizetype step = 1; menu && step < path.size(); ++step) {
        emit menu->aboutToShow();
        found = nullptr;
        for (QAction* each : menu->actions())
            if (menuText(each) == path[step])
                found = each;
        menu = found ? found->menu() : nullptr;
    }
    return found;
}

// The file dialog a key is about to open, answered as a person answers it.
// The dialog runs its own loop inside the key press, so a timer does the
// typing: `path` into the dialog's file name field, then Return on each tick
// while the dialog stays open (a Return that arrives while the field's
// completion shows only takes the completion). `afterTyping` runs once,
// just after the path is typed (a picture). A dialog still open after
// `timeoutMs` is cancelled, so that a road fails instead of waiting. Once
// the dialog it answered has closed, it answers no other.
class FileDialogAnswer {
public:
    FileDialogAnswer(QString path, int timeoutMs, std::function<void()> afterTyping = {})
        : m_path(std::move(path))
        , m_deadline(timeoutMs)
        , m_afterTyping(std::move(afterTyping))
    {
        m_timer.setInterval(100);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    [[nodiscard]] bool typed() const noexcept { return m_typed; }

private:
    void answer()
    {
        if (m_typed && (!m_answered || !m_answered->isVisible())) {
            m_timer.stop();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (m_deadline.hasExpired()) {
            dialog->reject();
            return;
        }
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!field)
            return;
        if (!m_typed) {
            m_typed = true;
            m_answered = dialog;
            field->setFocus();
            QTest::keyClicks(field, m_path);
            if (m_afterTyping)
                m_afterTyping();
        }
        press(field, Qt::Key_Return);
    }

    QString m_path;
    QDeadlineTimer m_deadline;
    std::function<void()> m_afterTyping;
    QPointer<QFileDialog> m_answered;
    QTimer m_timer;
    bool m_typed = false;
};

enum class TitleMatch { exact, prefix };

// Walks the open menu with the arrow keys to the entry titled `title` (a
// person reads the highlight), then enters it: Right opens a submenu,
// Return chooses an entry. False when no enabled entry has that title.
inline bool chooseWithKeys(QMenu* menu, const QString& title, TitleMatch match = TitleMatch::exact)
{
    const QList<QAction*> actions = menu->actions();
    for (qsizetype step = 0; step <= actions.size(); ++step) {
        const QString wanted = withoutAcceleratorLetter(title);
        if (QAction* active = menu->activeAction();
            active && (match == TitleMatch::exact ? menuText(active) == wanted : menuText(active).startsWith(wanted))) {
            if (!active->isEnabled())
                return false;
            press(menu, active->menu() ? Qt::Key_Right : Qt::Key_Return);
            return true;
        }
        press(menu, Qt::Key_Down);
    }
    return false;
}

} // namespace vorn::test
