#pragma once
// Walks over a window as assistive technology and the keyboard meet it:
// every control a person can reach with the keyboard has a human name, and
// no key is bound to two things in one window. Each walk answers what it
// found wrong, one line each, so that a test can show the list.

#include <QAbstractScrollArea>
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
#include <QStringList>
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

} // namespace detail

// Every key sequence bound twice where one key press in `window` could
// mean either: over the actions of its menu bar and menus, of the window,
// of its child widgets (window and widget-with-children contexts), and its
// QShortcuts. A binding in a widget's own context only (Qt::WidgetShortcut)
// is that widget's business and is left out.
inline QStringList shortcutsBoundTwice(QWidget* window)
{
    QSet<QAction*> actions;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets)
        for (QAction* action : widget->actions())
            detail::collectActions(action, actions);

    QMap<QString, QList<detail::KeyBinding>> bindings;
    const auto describe = [](const QAction* action) {
        QString text = action->text();
        text.remove(QLatin1Char('&'));
        return text.isEmpty() ? action->objectName() : text;
    };
    for (QAction* action : std::as_const(actions)) {
        const Qt::ShortcutContext context = action->shortcutContext();
        if (context == Qt::WidgetShortcut || action->shortcuts().isEmpty())
            continue;
        QList<const QWidget*> scopes;
        if (context == Qt::WidgetWithChildrenShortcut) {
            for (QWidget* scope : detail::actionScopes(action))
                if (scope->window() == window)
                    scopes.append(scope);
        } else if (detail::actionReachesWindow(action, window)) {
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

} // namespace vorn::test
