#pragma once
// The sweep of a window's keys, as a person at the keyboard meets them: a
// table of what the menus and the views promise (a key or a menu entry, the
// state in which it applies, what the person then sees) run against the
// real window, and the walk of a window's Tab chain that reads the focus
// from the screen.
//
// A table row names its gesture twice where it can: its key, pressed where
// the keyboard is as the window system delivers it, and its menu entry,
// chosen with Alt and the letters the menus show. Each gesture starts from
// the row's state (`arrange`) and ends with the row put back (`tidy`), so
// that the rows of one table run in one window, one after another; what a
// row finds wrong is one line of the table's answer.
//
// The Tab walk presses Tab where the keyboard is until it comes back, then
// Shift+Tab the whole way round (Ctrl with them in a text where Tab is
// typed, where the table says so), and answers: a stop that shows no focus
// (the screen around it reads the same with and without the keyboard on
// it), a stop of no size, a control that keeps Tab (unless the table says
// it keeps Tab by design: the walk then goes on from the other side), a
// Shift+Tab that is not the reverse, and a control that takes Tab or that a
// pointer can use which Tab never reaches.
//
// Main thread of the composed application, on a virtual display.

#include "WindowSystemInput.h"

#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace vorn::test::sweep {

inline constexpr int rowTimeoutMs = 6000;

// A list of faults as the test prints it: one a line.
inline std::string lines(const QStringList& faults)
{
    return faults.join(QLatin1Char('\n')).toStdString();
}

// --- What a person sees.

// How many pixels of two pictures a person tells apart: a channel differs by
// more than `tolerance`.
inline int clearlyDifferentPixels(const QImage& a, const QImage& b, int tolerance = 40)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    int found = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb one = a.pixel(x, y);
            const QRgb two = b.pixel(x, y);
            if (std::abs(qRed(one) - qRed(two)) > tolerance || std::abs(qGreen(one) - qGreen(two)) > tolerance
                || std::abs(qBlue(one) - qBlue(two)) > tolerance)
                ++found;
        }
    return found;
}

// The window's picture around `widget`, with what its owner draws around it
// (a ring drawn by the parent), as the window paints it now.
inline QImage shownAround(QWidget* widget)
{
    QWidget* window = widget->window();
    const QRect area = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).adjusted(-4, -4, 4, 4) & window->rect();
    return window->grab(area).toImage();
}

// A control as a person hears it named.
inline QString named(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    return detail::describe(const_cast<QWidget*>(widget));
}

inline QWidget* keyboard()
{
    return QApplication::focusWidget();
}

// The control that takes the keys, as a person sees it: inside a scene's
// card (a widget in a QGraphicsProxyWidget) the card's focused control,
// which the application counts as the view's.
inline QWidget* focusedControl()
{
    QWidget* focus = keyboard();
    auto* view = qobject_cast<QGraphicsView*>(focus);
    QGraphicsItem* item = view && view->scene() ? view->scene()->focusItem() : nullptr;
    auto* proxy = item && item->isWidget() ? qobject_cast<QGraphicsProxyWidget*>(static_cast<QGraphicsWidget*>(item)) : nullptr;
    if (!proxy || !proxy->widget())
        return focus;
    // A part that takes no keys (a name shown as a label) leaves them with the view.
    QWidget* inner = proxy->widget()->focusWidget() ? proxy->widget()->focusWidget() : proxy->widget();
    return inner->isVisible() && inner->isEnabled() && inner->focusPolicy() != Qt::NoFocus ? inner : focus;
}

inline void settle(int turns = 4)
{
    for (int turn = 0; turn < turns; ++turn) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
}

// A key pressed on the display itself (xdotool, as `xdotool key` names it):
// the window system delivers it with what Qt's own key events lack (the
// keypad's flag, the Menu key's context-menu event). False when xdotool
// could not press it.
inline bool keyOnDisplay(const QString& keys)
{
    const bool pressed = QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
    settle(10);
    return pressed;
}

// The key goes where the keyboard is (else to the active window), as the
// window system delivers it.
inline void pressKeys(const QKeySequence& keys)
{
    for (int i = 0; i < keys.count(); ++i) {
        QWidget* target = keyboard() ? keyboard() : QApplication::activeWindow();
        if (!target)
            return;
        const QKeyCombination combination = keys[i];
        press(target, combination.key(), combination.keyboardModifiers());
    }
}

// Closes whatever menu is open, as Escape does.
inline void closeMenus()
{
    for (int turn = 0; turn < 6 && QApplication::activePopupWidget(); ++turn) {
        press(QApplication::activePopupWidget(), Qt::Key_Escape);
        settle(2);
    }
    if (auto* bar = qobject_cast<QMenuBar*>(keyboard()))
        press(bar, Qt::Key_Escape);
}

// In `bar`'s window, Alt and the title's letter, then each entry's letter:
// empty when the last entry was chosen, else what stopped the person.
inline QString chooseFromMenuBar(QMenuBar& bar, const QStringList& path)
{
    if (path.isEmpty())
        return QStringLiteral("no menu path");
    QAction* title = nullptr;
    for (QAction* each : bar.actions())
        if (withoutAcceleratorLetter(each->text()) == path.front())
            title = each;
    if (!title)
        return QStringLiteral("no menu %1").arg(path.front());
    const QChar letter = acceleratorLetter(title->text());
    if (letter.isNull())
        return QStringLiteral("the menu %1 shows no letter").arg(path.front());
    QWidget* target = keyboard() && keyboard()->window() == bar.window() ? keyboard() : bar.window();
    press(target, Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
    QMenu* menu = openedPopup(5000);
    if (!menu)
        return QStringLiteral("Alt+%1 opened no menu").arg(letter.toUpper());
    for (qsizetype step = 1; step < path.size(); ++step) {
        QAction* entry = nullptr;
        for (QAction* each : menu->actions())
            if (each->isVisible() && withoutAcceleratorLetter(each->text()) == path[step])
                entry = each;
        if (!entry) {
            QStringList shown;
            for (QAction* each : menu->actions())
                if (!each->isSeparator() && each->isVisible())
                    shown << withoutAcceleratorLetter(each->text());
            closeMenus();
            return QStringLiteral("no entry %1 in %2 (%3)").arg(path[step], path[step - 1], shown.join(QStringLiteral(", ")));
        }
        if (!entry->isEnabled()) {
            closeMenus();
            return QStringLiteral("%1 is disabled").arg(path[step]);
        }
        const QChar entryLetter = acceleratorLetter(entry->text());
        if (entryLetter.isNull()) {
            closeMenus();
            return QStringLiteral("%1 shows no letter").arg(path[step]);
        }
        press(menu, Qt::Key(entryLetter.toUpper().unicode()));
        if (step + 1 < path.size()) {
            menu = openedPopup(5000, menu);
            if (!menu) {
                closeMenus();
                return QStringLiteral("%1 opened no submenu").arg(path[step]);
            }
        }
    }
    processEventsUntil([] { return !QApplication::activePopupWidget(); }, 5000);
    return {};
}

// The modal window a gesture opens in a loop of its own (a file dialog, a
// prompt, an about box): watched from a timer while the loop runs, named
// once it shows with the keyboard in it, then answered by `answer` (false:
// not yet) or, without one, closed as Escape closes it. It answers one
// window only.
class ModalWatch {
public:
    explicit ModalWatch(std::function<bool(QWidget& modal)> answer = {})
        : m_answer(std::move(answer))
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }

    // "<class> <title>" of the window that showed with the keyboard; empty
    // before one did.
    [[nodiscard]] const QString& seen() const noexcept { return m_seen; }

private:
    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == m_done)
            return;
        QWidget* focus = QApplication::focusWidget();
        if (m_seen.isEmpty() && focus && (focus == modal || modal->isAncestorOf(focus)))
            m_seen = QStringLiteral("%1 %2").arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle());
        if (m_seen.isEmpty() && !m_deadline.hasExpired())
            return;
        // A window the answer cannot handle is closed after a while: the
        // row fails instead of the loop waiting for ever.
        if (m_answer && !m_answer(*modal) && !m_deadline.hasExpired())
            return;
        // One window answered: a later one is another row's.
        m_timer.stop();
        m_done = modal;
        if (!m_answer || m_deadline.hasExpired()) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    }

    std::function<bool(QWidget&)> m_answer;
    QDeadlineTimer m_deadline{8000};
    QString m_seen;
    QPointer<QWidget> m_done;
    QTimer m_timer;
};

// The shown widget called `objectName` (a sheet, a panel, a window).
inline QWidget* shownNamed(const QString& objectName)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->isVisible() && widget->objectName() == objectName)
            return widget;
    return nullptr;
}

// Empty when `objectName` shows with the keyboard inside it.
inline QString showsWithTheKeyboard(const QString& objectName)
{
    QWidget* shown = shownNamed(objectName);
    if (!shown)
        return QStringLiteral("no %1 shows").arg(objectName);
    QWidget* focus = keyboard();
    if (!focus || (focus != shown && !shown->isAncestorOf(focus) && focus->window() != shown->window()))
        return QStringLiteral("%1 shows, but %2 has the keyboard").arg(objectName, named(focus));
    return {};
}

// Escape where the keyboard is, until `objectName` no longer shows.
inline void escapeFrom(const QString& objectName)
{
    for (int turn = 0; turn < 4 && shownNamed(objectName); ++turn) {
        pressKeys(QKeySequence(Qt::Key_Escape));
        processEventsUntil([&] { return !shownNamed(objectName); }, 1000);
    }
}

// --- A window's table.

struct KeyRow {
    // As a person reads it: the entry or the view's key.
    QString what;
    // In which state it applies (what `arrange` puts in place).
    QString state;
    std::function<void()> arrange;
    // The key (none: the entry has none).
    std::optional<QKeySequence> key;
    // The menu path from the bar's title (empty: no entry in the bar).
    QStringList menu;
    // What the person does next once the gesture is done (types a name and
    // Return in the panel it opened), before what they see is read.
    std::function<void()> follow;
    // Empty when the person sees what the row promises; else what they see.
    std::function<QString()> sees;
    // Puts the window back as the table started (closes a sheet, undoes).
    std::function<void()> tidy;
    int timeoutMs = rowTimeoutMs;
};

// Runs each row with each of its gestures; one line per gesture that did
// not give what the row promises.
inline QStringList runKeyTable(const std::vector<KeyRow>& rows, QMenuBar* bar)
{
    QStringList faults;
    for (const KeyRow& row : rows) {
        struct Gesture {
            QString name;
            std::function<QString()> act;
        };
        std::vector<Gesture> gestures;
        if (row.key)
            gestures.push_back({row.key->toString(QKeySequence::NativeText), [&row] {
                                    pressKeys(*row.key);
                                    return QString();
                                }});
        if (!row.menu.isEmpty())
            gestures.push_back({row.menu.join(QStringLiteral(" \u203A ")), [&row, bar] {
                                    return bar ? chooseFromMenuBar(*bar, row.menu) : QStringLiteral("no menu bar");
                                }});
        // A row with neither reads what the window shows in its state (an
        // entry disabled, saying why).
        if (gestures.empty())
            gestures.push_back({QStringLiteral("as shown"), [] { return QString(); }});
        for (const Gesture& gesture : gestures) {
            QElapsedTimer took;
            took.start();
            if (row.arrange)
                row.arrange();
            settle();
            // A key goes to the window with the keyboard: without one it
            // would go nowhere, and the row would say nothing of why.
            QString fault = QApplication::activeWindow() && keyboard() ? gesture.act()
                                                                       : QStringLiteral("no window has the keyboard to start from");
            if (fault.isEmpty() && row.follow)
                row.follow();
            if (fault.isEmpty()) {
                QString seen;
                if (!processEventsUntil([&] { return (seen = row.sees ? row.sees() : QString()).isEmpty(); }, row.timeoutMs))
                    fault = seen;
            }
            if (!fault.isEmpty()) {
                faults << QStringLiteral("%1 [%2] (%3): %4").arg(row.what, gesture.name, row.state, fault);
                if (qEnvironmentVariableIsSet("VORN_SWEEP_TIMES"))
                    std::fprintf(stderr, "  %s\n", qPrintable(faults.back()));
            }
            closeMenus();
            if (row.tidy)
                row.tidy();
            settle();
            if (qEnvironmentVariableIsSet("VORN_SWEEP_TIMES"))
                std::fprintf(stderr, "%s [%s]: %lld ms\n", qPrintable(row.what), qPrintable(gesture.name), took.elapsed());
        }
    }
    return faults;
}

// --- The Tab chain.

// Whether a pointer can use `widget` (a button, a field, a list, a picker,
// a slider, a tab bar), so that the keyboard must reach it too.
inline bool pointerCanUse(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractItemView*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTabBar*>(widget)
        || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
        || (qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget));
}

struct TabChainRules {
    // Controls that keep Tab for themselves by design (the grid moves its
    // selection with it): the walk ends at them and goes on from the
    // other side with Shift+Tab.
    QList<QWidget*> keepTab;
    // Controls a pointer can use that the keyboard reaches another way
    // (named with the reason in the table that passes them; what they hold
    // is still walked).
    QList<QWidget*> reachedOtherwise;
    // Controls where Tab is typed (a code editor indents with it) that are
    // left with Ctrl+Tab and Ctrl+Shift+Tab: the walk presses those there.
    QList<QWidget*> leftWithControl;
};

namespace detail {

// A table whose cells' controls (pop-ups, menu buttons) take the keyboard:
// the table itself need not.
inline bool cellsTakeTheKeyboard(const QWidget* widget, const QWidget* window)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    if (!view)
        return false;
    const QList<QWidget*> inside = view->viewport()->findChildren<QWidget*>();
    return std::any_of(inside.begin(), inside.end(), [window](QWidget* cell) { return vorn::test::detail::takesTab(cell, window); });
}

inline bool inToolBar(const QWidget* widget)
{
    for (const QWidget* up = widget; up; up = up->parentWidget())
        if (qobject_cast<const QToolBar*>(up))
            return true;
    return false;
}

} // namespace detail

// One step of the walk from the keyboard's place: `keys` pressed, the stop
// it reached, and whether the screen around the stop it left changed.
struct TabStep {
    QPointer<QWidget> from;
    QPointer<QWidget> to;
    bool fromShowedFocus = false;
};

inline TabStep tabStep(bool forward, bool withControl = false)
{
    TabStep step;
    step.from = keyboard();
    const QImage before = step.from ? shownAround(step.from) : QImage();
    const Qt::KeyboardModifiers modifiers = (forward ? Qt::NoModifier : Qt::ShiftModifier) | (withControl ? Qt::ControlModifier : Qt::NoModifier);
    if (step.from)
        QTest::keyClick(step.from, forward ? Qt::Key_Tab : Qt::Key_Backtab, modifiers);
    settle(3);
    step.to = keyboard();
    if (step.from && step.to != step.from)
        step.fromShowedFocus = clearlyDifferentPixels(before, shownAround(step.from)) >= 6;
    return step;
}

// Walks the Tab chain of `window` from where the keyboard is (see the top
// of this file); `root` limits what must be reached (the window by default).
inline QStringList tabChainFaults(QWidget* window, const TabChainRules& rules = {}, QWidget* root = nullptr)
{
    root = root ? root : window;
    QStringList faults;
    QWidget* start = keyboard();
    if (!start || start->window() != window)
        return {QStringLiteral("the keyboard is not in the window")};
    // A window that opens with no control chosen (the keyboard on itself)
    // is entered by the first Tab.
    if (start == window) {
        QTest::keyClick(window, Qt::Key_Tab);
        settle(3);
        start = keyboard();
        if (!start || start == window)
            return {QStringLiteral("the first Tab chooses no control")};
    }
    QList<QWidget*> candidates = root->findChildren<QWidget*>();
    candidates.prepend(root);
    const auto takesTab = [window](QWidget* widget) { return vorn::test::detail::takesTab(widget, window); };
    const qsizetype expected = std::count_if(candidates.begin(), candidates.end(), takesTab);
    // The walk goes round the whole window, whatever part of it is checked.
    const QList<QWidget*> everyStop = window->findChildren<QWidget*>();
    const qsizetype limit = 2 * std::count_if(everyStop.begin(), everyStop.end(), takesTab) + 4;

    QList<QPointer<QWidget>> forward{start};
    QList<QPointer<QWidget>> backwardFrom; // stops after a control that keeps Tab
    const auto walk = [&](bool isForward, QList<QPointer<QWidget>>& order) {
        for (qsizetype step = 0; step < limit; ++step) {
            const TabStep moved = tabStep(isForward, rules.leftWithControl.contains(keyboard()));
            if (!moved.to || moved.to == moved.from) {
                if (!rules.keepTab.contains(moved.from.data()) && expected > 1)
                    faults << QStringLiteral("%1 keeps %2").arg(named(moved.from), isForward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"));
                return false;
            }
            if (!moved.fromShowedFocus && !rules.keepTab.contains(moved.from.data()))
                faults << QStringLiteral("%1 shows no focus").arg(named(moved.from));
            if (moved.to->width() < 2 || moved.to->height() < 2 || !moved.to->isVisible())
                faults << QStringLiteral("Tab lands on %1, which shows nothing").arg(named(moved.to));
            if (moved.to == order.front())
                return true;
            if (order.contains(moved.to)) {
                faults << QStringLiteral("%1 goes round without coming back to %2").arg(isForward ? u"Tab" : u"Shift+Tab", named(order.front()));
                return false;
            }
            order.append(moved.to);
            if (rules.keepTab.contains(moved.to.data()))
                return false;
        }
        faults << QStringLiteral("%1 never comes back to %2").arg(isForward ? u"Tab" : u"Shift+Tab", named(order.front()));
        return false;
    };

    const bool round = walk(true, forward);
    // Back to the start, then Shift+Tab the whole way: the reverse.
    start->setFocus(Qt::TabFocusReason);
    settle(2);
    QList<QPointer<QWidget>> backward{start};
    const bool backRound = walk(false, backward);
    if (round && backRound) {
        QList<QPointer<QWidget>> expectedBack{start};
        for (qsizetype i = forward.size() - 1; i > 0; --i)
            expectedBack.append(forward[i]);
        if (backward != expectedBack) {
            QStringList seen, wanted;
            for (const auto& each : backward)
                seen << named(each);
            for (const auto& each : expectedBack)
                wanted << named(each);
            faults << QStringLiteral("Shift+Tab is not Tab's reverse: %1 instead of %2")
                          .arg(seen.join(QStringLiteral(" → ")), wanted.join(QStringLiteral(" → ")));
        }
    }
    start->setFocus(Qt::TabFocusReason);
    settle(2);

    QList<QPointer<QWidget>> reached = forward + backward;
    for (QWidget* widget : std::as_const(candidates)) {
        if (!widget->isVisibleTo(window) || !widget->isEnabled() || vorn::test::isReadThroughItsOwner(widget))
            continue;
        if (rules.reachedOtherwise.contains(widget))
            continue;
        const bool tabStop = takesTab(widget);
        if (tabStop && !reached.contains(widget))
            faults << QStringLiteral("%1 is never reached by Tab").arg(named(widget));
        else if (!tabStop && !widget->focusProxy() && pointerCanUse(widget) && !detail::inToolBar(widget)
            && !detail::cellsTakeTheKeyboard(widget, window) && widget->width() > 1 && widget->height() > 1)
            faults << QStringLiteral("%1 can be used with the pointer but never takes the keyboard").arg(named(widget));
    }
    return faults;
}

} // namespace vorn::test::sweep
