#include "MenuBar.h"

#include "VornTrevani/ControlsViews/MenuAccelerators.h"

namespace vorn {

ValidatedMenu::ValidatedMenu(const QString& title, QWidget* window, QWidget* parent)
    : QMenu(title, parent)
    , m_window(window)
{
    connect(this, &QMenu::aboutToShow, this, &ValidatedMenu::validate);
}

QAction* ValidatedMenu::addCommand(const QString& title, const QList<QKeySequence>& shortcuts, std::function<void()> action,
    std::function<bool()> enabled)
{
    QAction* item = addAction(title);
    item->setShortcuts(shortcuts);
    // The bar's window decides: each window has its own bar with the same shortcuts.
    item->setShortcutContext(Qt::WindowShortcut);
    connect(item, &QAction::triggered, this, [action = std::move(action)] { action(); });
    m_rules.emplace_back(item, std::move(enabled));
    return item;
}

QAction* ValidatedMenu::addLaterCommand(const QString& title)
{
    QAction* item = addAction(title);
    item->setEnabled(false);
    m_rules.emplace_back(item, [] { return false; });
    return item;
}

void ValidatedMenu::addRefresh(std::function<void()> refresh)
{
    m_refreshes.push_back(std::move(refresh));
}

void ValidatedMenu::validate()
{
    for (const auto& refresh : m_refreshes)
        refresh();
    for (const auto& [item, enabled] : m_rules)
        if (item)
            item->setEnabled(!enabled || enabled());
    // A validation runs at any time (before each key press, as the focus
    // moves), also while the menu is open: a text it changed gets its
    // letter at once, never only at the next opening.
    giveAcceleratorLetters(actions());
}

void ValidatedMenu::retitle(QAction& item, const QString& title)
{
    // The same words keep the letter they show.
    if (withoutAcceleratorLetter(item.text()) != withoutAcceleratorLetter(title))
        item.setText(title);
}

} // namespace vorn
