#pragma once
// The ordered list of the user's accounts and what is done to the list:
// creating an account of a kind (at the end, named "New <Kind> Account",
// with its kind row), removing one (answering the account to select next),
// moving one (renumbering every sortOrder 0, 1, 2 …), and, once per launch
// when the store is ready, giving every account its kind row and
// reconnecting every account with the credentials stored for it.
//
// Removing an account removes its row, its kind row and its cached tables
// in one step, then its secrets from the keyring (AccountsContext::save).
// When an AWS account (or one of an unknown kind) goes, awsAccountsChanged
// tells the S3 file system.
//
// Failures of the store never reach an alert: they go to the
// crash-reporting hook, and to lastProblem() for a view that shows them.
//
// Main thread only.

#include "VornTrevani/Accounts/AccountType.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace vorn {

class AccountsContext;
class ExternalAccount;

class ExternalAccountsManager : public QObject {
    Q_OBJECT

public:
    explicit ExternalAccountsManager(AccountsContext& context, QObject* parent = nullptr);

    // By sortOrder, then name; as of the last reload.
    [[nodiscard]] QList<ExternalAccount*> accounts() const;
    [[nodiscard]] QList<ExternalAccount*> accountsOfType(AccountType type) const;
    [[nodiscard]] AccountsContext& context() const noexcept { return m_context; }

    // Refetches the list; false (the list kept) when the store cannot be read.
    bool reloadAccounts();
    // The new account's id; empty (lastProblem says why) when the store
    // cannot be changed. A failed save still answers the id.
    QString createAccount(AccountType type);
    // The account to select next (the one after it, else the one before, else
    // none). An id not in the list, or a failed save, answers the id given.
    std::optional<QString> removeAccount(const QString& accountId);
    // Moves the account at `from` to before the row `dropRow` (the list's
    // length: to the end); false when `from` is outside the list.
    bool moveAccount(int from, int dropRow);

    // Once the store is ready: reload, kind rows for accounts without one,
    // orphaned secrets removed, every account reconnected.
    void containerDidBecomeReady();
    void attachMissingKindAccounts();
    void reconnectAccounts();

    [[nodiscard]] const QString& lastProblem() const noexcept { return m_lastProblem; }

signals:
    void accountsChanged();
    // An AWS account (or one of an unknown kind) was removed.
    void awsAccountsChanged();

private:
    void fail(const QString& problem);

    AccountsContext& m_context;
    QList<QPointer<ExternalAccount>> m_accounts;
    QString m_lastProblem;
};

} // namespace vorn
