#pragma once
// What the detail sheets of the PostgreSQL, ClickHouse and MotherDuck
// accounts share: the header (logo, title, status, table count), the form,
// the red error text under it, "Setup Guide" at the bottom left and
// "Connect", "Cancel" and "Save" at the bottom right. Return saves, Escape
// cancels; no field has the focus when the sheet opens.
//
// Save writes what the form holds and closes the sheet, unless the keyring or
// the store refused it (the sheet then stays open and says why). Cancel
// closes without writing (what Connect stored stays). A test still running
// when the sheet closes ends in the account.
//
// Each kind's sheet adds its fields and binds them to its form
// (DatabaseAccountForms.h). Main thread only. A window-modal dialog over the
// settings window; it owns its form.

#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/AccountsViews/SetupGuideButton.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class ConnectableAccountForm;
class AccountDetailHeaderView;
class AccountFormView;

class DatabaseAccountSheet : public QDialog {
    Q_OBJECT

public:
    [[nodiscard]] AccountDetailHeaderView* header() const noexcept { return m_header; }
    [[nodiscard]] AccountFormView* formView() const noexcept { return m_formView; }
    [[nodiscard]] QLineEdit* nameField() const noexcept { return m_name; }
    [[nodiscard]] QLabel* errorLabel() const noexcept { return m_error; }
    [[nodiscard]] QPushButton* connectButton() const noexcept { return m_connect; }
    [[nodiscard]] QPushButton* saveButton() const noexcept { return m_save; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] SetupGuideButton* setupGuideButton() const noexcept { return m_guide; }

protected:
    DatabaseAccountSheet(ConnectableAccountForm& form, QString title, SetupGuideButton::Opener openGuide, QWidget* parent);

    // A single-line field with `placeholder`, `text`, and `edited` called
    // with every edit.
    [[nodiscard]] QLineEdit* makeField(const QString& placeholder, const QString& text,
        std::function<void(const QString&)> edited, bool secret = false);
    // Shows the form's state: header, error, Connect. Kinds add theirs.
    virtual void refresh();

    void showEvent(QShowEvent* event) override;

private:
    ConnectableAccountForm& m_form;
    QString m_title;
    AccountDetailHeaderView* m_header;
    AccountFormView* m_formView;
    QLineEdit* m_name;
    QLabel* m_error;
    QPushButton* m_connect;
    QPushButton* m_cancel;
    QPushButton* m_save;
    SetupGuideButton* m_guide;
};

} // namespace vorn
