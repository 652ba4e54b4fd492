#pragma once
// The main thread's view of the accounts store: one object per stored
// account row and kind row, changed in memory and written by save() in one
// transaction. After every save it reports what was inserted, updated and
// deleted (didSave), which starts the listing runs of changed accounts.
//
// Deleting an account removes, in one step, its row, its kind row and its
// cached tables (one transaction), then its secrets from the keyring. If the
// process ends between the two, the secrets left without an account are
// removed at the next start (removeOrphanedSecrets).
//
// A context over a store that could not be opened, or that is open for
// reading only (another instance writes it), still answers reads; every
// change then fails with storeProblem().
//
// Owns its objects. Main thread only; background work goes through
// runInBackground, whose continuation runs back on the main thread.

#include "VornTrevani/Accounts/AccountObject.h"
#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/Accounts/AccountsEnvironment.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class AccountKindObject;
class AccountsStore;
class ExternalAccount;
class SharedKeychainStore;

// What one save changed.
struct AccountsChanges {
    QList<QPointer<AccountObject>> inserted;
    QList<QPointer<AccountObject>> updated;
    QStringList deletedAccountIds;
};

// Where listing runs start and cached tables go: the table monitor.
class ListingScheduler {
public:
    virtual ~ListingScheduler() = default;
    virtual void startListing(ExternalAccount& account) = 0;
    virtual void clearCachedTables(const QString& accountId) = 0;
};

class AccountsContext : public QObject {
    Q_OBJECT

public:
    // `store` may be null (it could not be opened; `storeProblem` says why).
    // Neither the store nor the keychain is owned; both outlive the context.
    AccountsContext(AccountsStore* store, SharedKeychainStore& keychain, AccountsEnvironment environment,
        QString storeProblem = {}, QObject* parent = nullptr);
    ~AccountsContext() override;

    [[nodiscard]] AccountsStore* store() const noexcept { return m_store; }
    [[nodiscard]] SharedKeychainStore& keychain() const noexcept { return m_keychain; }
    [[nodiscard]] const AccountsEnvironment& environment() const noexcept { return m_environment; }
    // Why accounts cannot be read or changed here; empty when they can.
    [[nodiscard]] const QString& storeProblem() const noexcept { return m_storeProblem; }
    // False, with the reason, when changes cannot be saved.
    bool ensureWritable(QString* problem) const;

    // Refetches every account and kind row (unsaved changes of objects
    // already here win over the stored values), refreshes the keyring's
    // record, and answers the accounts by sortOrder, then name. None, with
    // the problem, when the store cannot be read.
    std::optional<QList<ExternalAccount*>> fetchAccounts(QString* problem = nullptr);
    [[nodiscard]] ExternalAccount* account(const QString& id) const;
    [[nodiscard]] QList<ExternalAccount*> accounts() const;
    // The kind row of an account (of its kind, AWS for an unknown kind).
    [[nodiscard]] AccountKindObject* kindObject(const QString& accountId, AccountType type) const;

    ExternalAccount* insertAccount(const QString& rawAccountType, const QString& name, qint64 sortOrder);
    AccountKindObject* insertKindObject(ExternalAccount& account, AccountType type);
    void deleteAccount(ExternalAccount& account);
    // Takes back a deletion that was not saved.
    void cancelDeletion(ExternalAccount& account);

    [[nodiscard]] bool hasChanges() const;
    // Writes every change in one transaction; false with the problem (the
    // changes stay in the objects) on failure.
    bool save(QString* problem = nullptr);
    // Saves when there are changes; a failure goes to the crash-reporting
    // hook (and is answered) and the changes stay.
    bool saveAccountsStore(QString* problem = nullptr);

    // Removes from the keyring every secret no account names (left by a
    // deletion the process did not finish). Writer only; the problem, or empty.
    QString removeOrphanedSecrets(size_t* removed = nullptr);

    // The keyring's record: whether a key's secret exists.
    [[nodiscard]] bool isSecretPresent(const QString& key) const { return m_presentKeys.contains(key); }
    void noteSecret(const QString& key, bool present);
    // Reads the keyring once for every key the objects hold.
    void refreshSecretPresence();

    void setListingScheduler(ListingScheduler* scheduler) { m_scheduler = scheduler; }
    [[nodiscard]] ListingScheduler* listingScheduler() const { return m_scheduler; }

    // Runs `work` on the environment's pool; the continuation it returns runs
    // on the main thread afterwards, unless `guard` is gone by then.
    void runInBackground(QObject* guard, std::function<std::function<void()>()> work) const;

    // An unexpected error for the crash-reporting hook (scrubbed first).
    void report(const QString& message) const;

signals:
    void didSave(const vorn::AccountsChanges& changes);
    // Accounts were fetched, inserted or deleted, or an account's name
    // changed (what a list of accounts shows).
    void accountsDidChange();

private:
    AccountObject* makeObject(const EntityDescription& entity, const QString& id);
    void adopt(AccountObject* object);

    AccountsStore* m_store;
    SharedKeychainStore& m_keychain;
    AccountsEnvironment m_environment;
    QString m_storeProblem;
    QHash<QString, AccountObject*> m_objects; // by object id
    QHash<QString, AccountKindObject*> m_kinds; // by account id and kind entity
    QList<QPointer<AccountObject>> m_deletedPending;
    QSet<QString> m_presentKeys;
    ListingScheduler* m_scheduler = nullptr;
};

} // namespace vorn

Q_DECLARE_METATYPE(vorn::AccountsChanges)
