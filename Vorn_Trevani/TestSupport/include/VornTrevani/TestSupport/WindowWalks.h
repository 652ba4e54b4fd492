#pragma once
// Walks over a window as assistive technology and the keyboard meet it:
// every control a person can reach with the keyboard has a human name, no
// key is bound to two things in one window nor to one the desktop keeps
// for itself, every menu title and entry shows an accelerator letter of
// its own, and Escape closes a sheet, popover, panel or tool window. Each
// walk answers what it found wrong, one line each, so that a test can show
// the list.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace vorn::test {

// A name that reads as a program's identifier rather than words: with an
// underscore, camelCase or run-together capitals ("SearchField"), dotted
// ("text.alignleft"), lower-case words joined by hyphens ("explore-frame"),
// or a UUID.
inline bool isIdentifierLike(const QString& name)
{
    static const QRegularExpression uuid(
        QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"));
    static const QRegularExpression camel(QStringLiteral("^[A-Za-z][a-z0-9]*([A-Z][a-z0-9]+)+$"));
    static const QRegularExpression dotted(QStringLiteral("^[A-Za-z0-9]+(\\.[A-Za-z0-9]+)+$"));
    static const QRegularExpression hyphenated(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)+$"));
    const QString trimmed = name.trimmed();
    return trimmed.contains(QLatin1Char('_')) || camel.match(trimmed).hasMatch() || dotted.match(trimmed).hasMatch()
        || hyphenated.match(trimmed).hasMatch() || uuid.match(trimmed).hasMatch();
}

// The part of a control that assistive technology reads through its owner:
// a combo box's list and field, a spin box's field, a scroll area's parts.
inline bool isReadThroughItsOwner(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return (parent && (qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent)
               || qobject_cast<const QComboBox*>(parent)))
        || widget->inherits("QComboBoxPrivateContainer");
}

// The controls under `roots` (and the roots themselves) that take the
// keyboard and are shown, whose accessible name is empty, a glyph or an
// identifier;
// and any widget shown there whose accessible name was set to an identifier.
inline QStringList controlsWithoutHumanNames(const QList<QWidget*>& roots)
{
    QStringList found;
    for (QWidget* root : roots) {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : widgets) {
            if (!widget->isVisibleTo(root) || isReadThroughItsOwner(widget))
                continue;
            if (widget->focusPolicy() == Qt::NoFocus) {
                if (isIdentifierLike(widget->accessibleName()))
                    found << QStringLiteral("%1 \"%2\" (object name \"%3\")")
                                 .arg(QString::fromLatin1(widget->metaObject()->className()), widget->accessibleName(),
                                     widget->objectName());
                continue;
            }
            QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(widget);
            const QString name = readable ? readable->text(QAccessible::Name) : QString();
            // A name with no letter ("‹", "×") is a glyph, not words.
            static const QRegularExpression letter(QStringLiteral("\\p{L}"));
            if (!name.contains(letter) || isIdentifierLike(name))
                found << QStringLiteral("%1 \"%2\" (object name \"%3\", in %4)")
                             .arg(QString::fromLatin1(widget->metaObject()->className()), name, widget->objectName(),
                                 widget->parentWidget() ? QString::fromLatin1(widget->parentWidget()->metaObject()->className())
                                                        : QStringLiteral("no parent"));
        }
    }
    return found;
}

namespace detail {

// The index of the character a menu text's single '&' marks ("&&" is a
// literal ampersand); -1 when it marks none.
inline qsizetype letterMarkIndex(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

inline QString withoutLetterMark(const QString& text)
{
    const qsizetype marked = letterMarkIndex(text);
    QString plain = marked < 0 ? text : text.left(marked - 1) + text.mid(marked);
    return plain.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Whether an action in a menu reaches the keyboard of `window`: a menu
// passes on the widgets its own entry is shown in (a bar, a button); a
// menu only popped up (a context menu) reaches no window.
inline bool actionReachesWindow(const QAction* action, const QWidget* window, int depth = 0)
{
    if (depth > 16)
        return false;
    for (QObject* shownIn : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(shownIn)) {
            if (actionReachesWindow(menu->menuAction(), window, depth + 1))
                return true;
        } else if (auto* widget = qobject_cast<QWidget*>(shownIn); widget && widget->window() == window) {
            return true;
        }
    }
    return false;
}

// The widgets whose children an action with a widget-with-children context
// listens in (menus pass on to where their entry is shown).
inline QList<QWidget*> actionScopes(const QAction* action, int depth = 0)
{
    QList<QWidget*> scopes;
    if (depth > 16)
        return scopes;
    for (QObject* shownIn : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(shownIn))
            scopes += actionScopes(menu->menuAction(), depth + 1);
        else if (auto* widget = qobject_cast<QWidget*>(shownIn))
            scopes.append(widget);
    }
    return scopes;
}

struct KeyBinding {
    QString what;
    const QObject* owner = nullptr; // the action or shortcut
    const QWidget* scope = nullptr; // null: the whole window
};

inline bool scopesOverlap(const QWidget* a, const QWidget* b)
{
    return !a || !b || a == b || a->isAncestorOf(b) || b->isAncestorOf(a);
}

inline void collectActions(QAction* action, QSet<QAction*>& seen)
{
    if (!action || seen.contains(action))
        return;
    seen.insert(action);
    if (QMenu* menu = action->menu())
        for (QAction* inner : menu->actions())
            collectActions(inner, seen);
}

// The keys a press in `window` may trigger, by key sequence (portable
// text): the actions of its menu bar and menus, of the window, of its
// child widgets (window and widget-with-children contexts), and its
// QShortcuts. A binding in a widget's own context only (Qt::WidgetShortcut)
// is that widget's business and is left out.
inline QMap<QString, QList<KeyBinding>> windowKeyBindings(QWidget* window)
{
    QSet<QAction*> actions;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets)
        for (QAction* action : widget->actions())
            collectActions(action, actions);

    QMap<QString, QList<KeyBinding>> bindings;
    const auto describe = [](const QAction* action) {
        const QString text = withoutLetterMark(action->text());
        return text.isEmpty() ? action->objectName() : text;
    };
    for (QAction* action : std::as_const(actions)) {
        const Qt::ShortcutContext context = action->shortcutContext();
        if (context == Qt::WidgetShortcut || action->shortcuts().isEmpty())
            continue;
        QList<const QWidget*> scopes;
        if (context == Qt::WidgetWithChildrenShortcut) {
            for (QWidget* scope : actionScopes(action))
                if (scope->window() == window)
                    scopes.append(scope);
        } else if (actionReachesWindow(action, window)) {
            scopes.append(nullptr);
        }
        for (const QKeySequence& keys : action->shortcuts())
            for (const QWidget* scope : scopes)
                bindings[keys.toString(QKeySequence::PortableText)].append({describe(action), action, scope});
    }
    for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        if (shortcut->context() == Qt::WidgetShortcut)
            continue;
        const QWidget* scope = shortcut->context() == Qt::WidgetWithChildrenShortcut
            ? qobject_cast<const QWidget*>(shortcut->parent())
            : nullptr;
        const QString what = QStringLiteral("shortcut of %1").arg(shortcut->parent()->objectName());
        for (const QKeySequence& keys : shortcut->keys())
            bindings[keys.toString(QKeySequence::PortableText)].append({what, shortcut, scope});
    }
    return bindings;
}

} // namespace detail

// Every key sequence bound twice where one key press in `window` could
// mean either (see detail::windowKeyBindings for what is read).
inline QStringList shortcutsBoundTwice(QWidget* window)
{
    const QMap<QString, QList<detail::KeyBinding>> bindings = detail::windowKeyBindings(window);
    QStringList found;
    for (auto key = bindings.cbegin(); key != bindings.cend(); ++key) {
        const QList<detail::KeyBinding>& all = key.value();
        QStringList clashing;
        for (qsizetype i = 0; i < all.size(); ++i)
            for (qsizetype j = i + 1; j < all.size(); ++j)
                if (detail::scopesOverlap(all[i].scope, all[j].scope)
                    && (all[i].owner != all[j].owner || all[i].scope == all[j].scope)) {
                    if (!clashing.contains(all[i].what))
                        clashing << all[i].what;
                    if (!clashing.contains(all[j].what) || all[i].owner == all[j].owner)
                        clashing << all[j].what;
                }
        if (!clashing.isEmpty())
            found << QStringLiteral("%1: %2").arg(key.key(), clashing.join(QStringLiteral(", ")));
    }
    return found;
}

// Whether a Linux desktop takes `keys` for itself before an application
// sees them: anything with the Super key, the window manager's Alt keys
// (switching windows, the window menu, run, close, move, resize, maximise),
// the session's Ctrl+Alt keys (terminal, lock, log out, workspaces, the
// virtual consoles) and the screenshot key.
inline bool isKeptByTheDesktop(const QKeySequence& keys)
{
    for (int i = 0; i < keys.count(); ++i) {
        const QKeyCombination combination = keys[i];
        const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers() & ~Qt::KeypadModifier;
        const Qt::Key key = combination.key();
        if ((modifiers & Qt::MetaModifier) || key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_Meta
            || key == Qt::Key_Print)
            return true;
        const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F12;
        const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
        const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
        if ((modifiers == Qt::AltModifier || modifiers == (Qt::AltModifier | Qt::ShiftModifier))
            && (tab || key == Qt::Key_Escape || key == Qt::Key_QuoteLeft))
            return true;
        if (modifiers == Qt::AltModifier && ((key >= Qt::Key_F1 && key <= Qt::Key_F10) || key == Qt::Key_Space))
            return true;
        if (modifiers == (Qt::ControlModifier | Qt::AltModifier)
            && (functionKey || arrow || tab || key == Qt::Key_T || key == Qt::Key_L || key == Qt::Key_D
                || key == Qt::Key_Delete || key == Qt::Key_Backspace))
            return true;
        if (modifiers == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) && arrow)
            return true;
    }
    return false;
}

// Every key bound in `window` that the desktop keeps for itself (above):
// a person pressing it reaches the desktop, never the command.
inline QStringList shortcutsTheDesktopKeeps(QWidget* window)
{
    const QMap<QString, QList<detail::KeyBinding>> bindings = detail::windowKeyBindings(window);
    QStringList found;
    for (auto key = bindings.cbegin(); key != bindings.cend(); ++key) {
        if (!isKeptByTheDesktop(QKeySequence::fromString(key.key(), QKeySequence::PortableText)))
            continue;
        QStringList what;
        for (const detail::KeyBinding& binding : key.value())
            if (!what.contains(binding.what))
                what << binding.what;
        found << QStringLiteral("%1: %2").arg(key.key(), what.join(QStringLiteral(", ")));
    }
    return found;
}

// The entries among `entries` (the titles of a bar or the entries of one
// menu, with their submenus' named under `path`) that show no accelerator
// letter, or one another entry of the same menu shows too. Each menu is
// told it is about to show first, as when a person opens it: that is when
// menus fill in the texts that follow the state.
inline QStringList entriesWithoutTheirOwnLetter(const QList<QAction*>& entries, const QString& path = {})
{
    QStringList found;
    QMap<QChar, QString> taken;
    for (QAction* entry : entries) {
        if (entry->isSeparator() || !entry->isVisible() || entry->text().isEmpty())
            continue;
        const QString text = detail::withoutLetterMark(entry->text());
        const QString where = path.isEmpty() ? text : path + QStringLiteral(" \u203A ") + text;
        const qsizetype marked = detail::letterMarkIndex(entry->text());
        if (marked < 0) {
            found << QStringLiteral("%1: no letter").arg(where);
        } else {
            const QChar letter = entry->text()[marked].toLower();
            if (taken.contains(letter))
                found << QStringLiteral("%1: the letter %2 of %3").arg(where, QString(letter), taken.value(letter));
            else
                taken.insert(letter, text);
        }
        if (QMenu* submenu = entry->menu()) {
            emit submenu->aboutToShow();
            found += entriesWithoutTheirOwnLetter(submenu->actions(), where);
        }
    }
    return found;
}

inline QStringList entriesWithoutTheirOwnLetter(QMenu& menu)
{
    emit menu.aboutToShow();
    return entriesWithoutTheirOwnLetter(menu.actions());
}

inline QStringList entriesWithoutTheirOwnLetter(QMenuBar& bar)
{
    return entriesWithoutTheirOwnLetter(bar.actions());
}

// The entries of `menu` as it shows now (not told it is about to show:
// whatever changed its texts since it opened shows), without a letter of
// their own. For a menu a key opened, after a change of its texts.
inline QStringList shownEntriesWithoutTheirOwnLetter(const QMenu& menu)
{
    QStringList found;
    QSet<QChar> taken;
    for (const QAction* entry : menu.actions()) {
        if (entry->isSeparator() || !entry->isVisible() || entry->text().isEmpty())
            continue;
        const qsizetype marked = detail::letterMarkIndex(entry->text());
        const QString text = detail::withoutLetterMark(entry->text());
        if (marked < 0)
            found << QStringLiteral("%1: no letter").arg(text);
        else if (taken.contains(entry->text()[marked].toLower()))
            found << QStringLiteral("%1: a letter another entry shows").arg(text);
        else
            taken.insert(entry->text()[marked].toLower());
    }
    return found;
}

namespace detail {

// A control as a person hears it named (its object name when it has none).
inline QString describe(QWidget* widget)
{
    QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(widget);
    QString name = readable ? readable->text(QAccessible::Name) : QString();
    if (name.isEmpty())
        name = widget->objectName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(widget->metaObject()->className()), name);
}

// Whether Tab would stop at `widget`, as Qt chooses the next control.
inline bool takesTab(const QWidget* widget, const QWidget* window)
{
    return widget->isVisibleTo(window) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
        && !widget->focusProxy() && !isReadThroughItsOwner(widget);
}

// Whether `to` comes before `from` as a person reads (left to right, top
// to bottom): above it in the same column, or left of it on the same line.
inline bool readsBefore(const QRect& to, const QRect& from)
{
    const bool sameColumn = to.left() < from.right() && from.left() < to.right();
    const bool sameLine = to.top() < from.bottom() && from.top() < to.bottom();
    return (sameColumn && to.bottom() <= from.top()) || (sameLine && to.right() <= from.left());
}

} // namespace detail

// Presses Tab where the keyboard is in `window`, as a person would, until
// it comes back, and answers what is wrong with the walk: a control under
// `root` that takes Tab and is never reached, a control that keeps Tab
// to itself, and each step that goes back against the reading order
// (beyond the one that starts the chain again), and a stop that shows
// nothing (a control of no size). `root` defaults to the
// window. The keyboard must be in the window.
inline QStringList tabChainFaults(QWidget* window, QWidget* root = nullptr)
{
    QStringList found;
    root = root ? root : window;
    QWidget* start = QApplication::focusWidget();
    if (!start || start->window() != window)
        return {QStringLiteral("the keyboard is not in the window")};
    QList<QWidget*> candidates = root->findChildren<QWidget*>();
    candidates.prepend(root);
    qsizetype expected = 0;
    for (QWidget* widget : std::as_const(candidates))
        if (detail::takesTab(widget, window))
            ++expected;
    QList<QPointer<QWidget>> visited{start};
    int backwards = 0;
    for (qsizetype step = 0; step < 3 * expected + 3; ++step) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from, Qt::Key_Tab);
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        if (!now || now == from) {
            // The only stop of its chain rightly stays.
            if (!now || expected > 1)
                found << QStringLiteral("%1 keeps Tab").arg(from ? detail::describe(from) : QStringLiteral("nothing"));
            break;
        }
        if (now->width() < 2 || now->height() < 2)
            found << QStringLiteral("Tab lands on %1, which shows nothing").arg(detail::describe(now));
        const QRect was(from->mapTo(window, QPoint(0, 0)), from->size());
        const QRect is(now->mapTo(window, QPoint(0, 0)), now->size());
        if (detail::readsBefore(is, was) && ++backwards > 1)
            found << QStringLiteral("Tab goes back from %1 to %2").arg(detail::describe(from), detail::describe(now));
        if (now == start)
            break;
        visited.append(now);
    }
    for (QWidget* widget : std::as_const(candidates))
        if (detail::takesTab(widget, window) && !visited.contains(widget))
            found << QStringLiteral("%1 is never reached by Tab").arg(detail::describe(widget));
    return found;
}

// Presses Escape where the keyboard is in `window` (a sheet, a popover, a
// panel or a tool window on screen), as a person would, and answers what
// stayed open; empty when Escape closed it.
inline QString escapeLeavesOpen(QWidget* window)
{
    if (!window || !window->isVisible())
        return QStringLiteral("no window shown to press Escape in");
    const QString what = QStringLiteral("%1 \"%2\" (object name \"%3\")")
                             .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle(),
                                 window->objectName());
    QWidget* focus = window->focusWidget();
    QWidget* target = focus && focus->isVisible() ? focus : window;
    const QPointer<QWidget> watched(window);
    QTest::keyClick(target, Qt::Key_Escape);
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    if (watched && watched->isVisible())
        return QStringLiteral("Escape left %1 open").arg(what);
    return {};
}

} // namespace vorn::test
