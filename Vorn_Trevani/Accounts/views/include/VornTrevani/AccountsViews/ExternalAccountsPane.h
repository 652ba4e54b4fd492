#pragma once
// The "External Accounts" pane of the settings window: the list of accounts
// (logo, name, status; dragged to reorder), "No external accounts" over an
// empty list, the add and remove buttons and "Edit" below it, and a context
// menu (Edit, Remove) on the rows.
//
// The pane only shows the model and asks: it emits what the user wants done
// (add an account, edit or remove one) and ExternalAccountsController does
// it. Remove and Edit are enabled while exactly one row is selected; the
// context menu's items apply to the row under the pointer, else to the
// selected row, and are disabled without either. The selection follows its
// account across every reload of the list.
//
// Main thread only.

#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace vorn {

class AccountsListView;
class ExternalAccountsModel;

class ExternalAccountsPane final : public QWidget {
    Q_OBJECT

public:
    static constexpr int preferredWidth = 620;
    static constexpr int preferredHeight = 416;

    explicit ExternalAccountsPane(ExternalAccountsModel& model, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return QSize(preferredWidth, preferredHeight); }

    [[nodiscard]] AccountsListView* list() const noexcept { return m_list; }
    [[nodiscard]] QToolButton* addButton() const noexcept { return m_add; }
    [[nodiscard]] QToolButton* removeButton() const noexcept { return m_remove; }
    [[nodiscard]] QPushButton* editButton() const noexcept { return m_edit; }
    [[nodiscard]] QLabel* emptyLabel() const noexcept { return m_empty; }
    [[nodiscard]] QMenu* contextMenu() const noexcept { return m_menu; }

    // The selected account's id; empty without a selection.
    [[nodiscard]] QString selectedAccountId() const;
    // Selects the account's row alone and scrolls it into view; nothing when
    // no row shows it.
    void selectAccount(const QString& accountId);
    // Prepares the context menu for a point of the list's viewport (the
    // row there, else the selected one) and answers the account it applies
    // to (empty: its items are disabled).
    QString prepareContextMenu(const QPoint& viewportPoint);
    // Why the accounts cannot be changed here (another instance keeps them,
    // the store is damaged), shown above the list; empty hides it.
    void setStoreProblem(const QString& problem);
    [[nodiscard]] QLabel* storeProblemLabel() const noexcept { return m_storeProblem; }

signals:
    void addAccountRequested();
    void editAccountRequested(const QString& accountId);
    void removeAccountRequested(const QString& accountId);

private:
    [[nodiscard]] QString accountIdOfRow(int row) const;
    void updateState();

    ExternalAccountsModel& m_model;
    AccountsListView* m_list;
    QLabel* m_empty;
    QLabel* m_storeProblem;
    QToolButton* m_add;
    QToolButton* m_remove;
    QPushButton* m_edit;
    QMenu* m_menu;
    QString m_menuTarget;
    QString m_selectionBeforeReset;
};

} // namespace vorn
