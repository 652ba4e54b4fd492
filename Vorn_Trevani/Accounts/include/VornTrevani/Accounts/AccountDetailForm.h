#pragma once
// What an account's detail sheet edits and shows, headless: the name field,
// the header's status (connecting while a test this sheet started runs) and
// the account's table count, and the error text under the form. Each kind's
// sheet derives its own fields and rules from it (DatabaseAccountForms.h,
// AwsAccountDetailForm.h, GoogleAccountDetailForm.h); the dialogs only bind
// their widgets to a form and call its operations, so what a sheet does is
// tested without a window.
//
// A form reads its account when it is made and writes only when the user
// connects, saves or changes a choice. Secrets are read from the keyring once,
// into the fields (a secret that cannot be read counts as an empty text); they
// never reach the error text, which carries the accounts' own problems (free
// of secrets).
//
// A test the form started that is still running when the sheet closes ends
// in the account; its completion then finds no form. A form whose account
// was removed does nothing.
//
// Main thread only. The account objects are not owned.

#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/Accounts/ExternalAccount.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace vorn {

// The port a port field denotes: `fallback` when the field is empty;
// otherwise the whole text must be a decimal number, with at most one
// leading "+", from 1 to 65535. None for anything else (0, a sign alone, a
// minus, blanks, letters).
[[nodiscard]] std::optional<int> portOfField(const QString& text, int fallback);

class AccountDetailForm : public QObject {
    Q_OBJECT

public:
    [[nodiscard]] ExternalAccount* externalAccount() const { return m_account; }
    [[nodiscard]] AccountType type() const noexcept { return m_type; }

    [[nodiscard]] const QString& name() const noexcept { return m_name; }
    void setName(const QString& name);
    // The name field becomes the account's name when they differ (or the
    // account has none), and the store is saved.
    void saveNameIfChanged();

    // A test this form started runs.
    [[nodiscard]] bool isConnecting() const noexcept { return m_connecting; }
    // What the header shows: connecting while this form's test runs, else
    // the account's own status.
    [[nodiscard]] AccountStatus headerStatus() const;
    // The account's cached table count; none before a listing finished.
    [[nodiscard]] std::optional<int> tableCount() const;
    // The last problem of the account's connection or listing (its status
    // message, free of secrets); empty when there is none.
    [[nodiscard]] QString statusMessage() const;

    [[nodiscard]] const QString& errorText() const noexcept { return m_errorText; }
    [[nodiscard]] bool isErrorVisible() const noexcept { return !m_errorText.isEmpty(); }

signals:
    // Something a sheet shows changed (a field, the status, the count, the
    // error, whether a test runs).
    void changed();

protected:
    AccountDetailForm(ExternalAccount& account, AccountType type, QObject* parent);

    // The kind's own row; null once the account went.
    [[nodiscard]] AccountKindObject* kindObject() const;
    void setConnecting(bool connecting);
    void showError(const QString& text);
    void hideError();
    // The text of a secret for a field: empty when absent or unreadable.
    [[nodiscard]] QString secretText(const QString& attribute) const;
    // Sets a field of the form and says so (nothing when it is unchanged).
    void setField(QString& field, const QString& value);

private:
    QPointer<ExternalAccount> m_account;
    AccountType m_type;
    QString m_name;
    bool m_connecting = false;
    QString m_errorText;
};

} // namespace vorn
