#pragma once
// One window's menu bar and its menus. Each menu validates its own items
// (validate()) for the window the bar belongs to.

#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <functional>
#include <vector>

namespace vorn {

class MenuManager;

// A menu whose items carry their own enabled rule.
class ValidatedMenu : public QMenu {
    Q_OBJECT

public:
    ValidatedMenu(const QString& title, QWidget* window, QWidget* parent = nullptr);

    // An item running `action` on any of `shortcuts`, enabled while `enabled`
    // holds (always when empty).
    QAction* addCommand(const QString& title, const QList<QKeySequence>& shortcuts, std::function<void()> action,
        std::function<bool()> enabled = {});
    // An item whose feature comes later: shown, never enabled.
    QAction* addLaterCommand(const QString& title);
    // Runs at every validation, before the enabled rules: titles, check marks
    // and lists that follow the state (Undo <action>, the open windows).
    void addRefresh(std::function<void()> refresh);
    // Brings the items up to date, then gives the entries without a letter one.
    void validate();
    // Sets `item`'s title unless it reads the same (its letter stays).
    static void retitle(QAction& item, const QString& title);

protected:
    [[nodiscard]] QWidget* window() const { return m_window; }

private:
    QPointer<QWidget> m_window;
    std::vector<std::function<void()>> m_refreshes;
    std::vector<std::pair<QPointer<QAction>, std::function<bool()>>> m_rules;
};

class MenuBar : public QMenuBar {
    Q_OBJECT

public:
    MenuBar(QWidget* window, bool onboarding, MenuManager& manager);

    [[nodiscard]] QWidget* ownerWindow() const { return m_window; }
    void validate();

private:
    void buildStandard(MenuManager& manager);
    void buildOnboarding(MenuManager& manager);
    ValidatedMenu* addValidatedMenu(const QString& title);

    QPointer<QWidget> m_window;
    std::vector<ValidatedMenu*> m_menus;
};

} // namespace vorn
