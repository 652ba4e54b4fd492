#pragma once
// The sheet that starts a new account: the five kinds (Amazon Web Services,
// Google, ClickHouse, MotherDuck, Postgres), each a row with its logo, name
// and one-line description followed by a divider, and "Cancel". Clicking a
// row closes the sheet with that kind chosen; its owner acts on the choice
// once the sheet has closed (finished). A kind this build cannot reach
// (MotherDuck) is shown disabled, saying why under its description. The
// keyboard starts on the first kind; Tab, Shift+Tab, Up, Down, Home and End
// move over the kinds that can be chosen and "Cancel", the row with the
// keyboard drawn with a ring; Return or Space chooses the row (or cancels
// on "Cancel"), and Escape cancels. Every text the
// sheet shows, the kinds' names and descriptions too, reaches the
// translators.
//
// Main thread only. A window-modal dialog over the settings window.

#include "VornTrevani/Accounts/AccountType.h"

#include <QDialog>

#include <optional>

class QPushButton;

namespace vorn {

class NewAccountSheet final : public QDialog {
    Q_OBJECT

public:
    explicit NewAccountSheet(QWidget* parent = nullptr);

    // The kind clicked; none after Cancel.
    [[nodiscard]] std::optional<AccountType> chosenType() const noexcept { return m_chosen; }
    // The row of a kind (a button), for the tests and screen readers.
    [[nodiscard]] QPushButton* rowButton(AccountType type) const;
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveFocus(QPushButton* from, Qt::Key key);

    std::optional<AccountType> m_chosen;
    QList<QPushButton*> m_rows;
    QPushButton* m_cancel;
};

} // namespace vorn
