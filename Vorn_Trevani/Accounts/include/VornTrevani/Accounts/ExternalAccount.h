#pragma once
// The common row of every stored account: its name, its kind (raw text), its
// place in the list, and — not stored — its connection status, the number
// of tables its last listing cached, and the last problem its connection or
// listing met (free of secrets).
//
// The kind's own row (PostgresAccount, …) is reached through kindObject();
// an account whose kind text names no kind is treated as an AWS account.
//
// Owned by its AccountsContext; main thread only.

#include "VornTrevani/Accounts/AccountObject.h"
#include "VornTrevani/Accounts/AccountType.h"

#include <functional>
#include <optional>

namespace vorn {

// The outcome of a connection attempt, on the main thread: the problem to
// show (free of secrets), empty on success.
using ConnectionCompletion = std::function<void(const QString& problem)>;

class AccountKindObject;
class AwsAccount;
class ClickHouseAccount;
class GoogleAccount;
class MotherDuckAccount;
class PostgresAccount;

class ExternalAccount final : public AccountObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ displayName WRITE setName NOTIFY nameChanged)
    // An AccountStatus.
    Q_PROPERTY(int status READ statusValue NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    // -1 until a listing finished.
    Q_PROPERTY(int externalTables READ externalTablesValue NOTIFY externalTablesChanged)

public:
    ExternalAccount(const QString& id, AccountsContext& context);

    [[nodiscard]] std::optional<QString> name() const { return text(QStringLiteral("name")); }
    // The name, or "Unnamed Account".
    [[nodiscard]] QString displayName() const;
    void setName(const QString& name);
    [[nodiscard]] QString rawAccountType() const { return text(QStringLiteral("rawAccountType")).value_or(QString()); }
    [[nodiscard]] std::optional<AccountType> accountType() const { return accountTypeFromRawValue(rawAccountType()); }
    // The kind, an unknown one counting as AWS.
    [[nodiscard]] AccountType kind() const { return accountTypeOrAws(rawAccountType()); }
    [[nodiscard]] qint64 sortOrder() const { return integer(QStringLiteral("sortOrder")); }
    void setSortOrder(qint64 order);

    // The row of the account's kind; none when it has none.
    [[nodiscard]] AccountKindObject* kindObject() const;
    [[nodiscard]] AwsAccount* awsAccount() const;
    [[nodiscard]] GoogleAccount* googleAccount() const;
    [[nodiscard]] ClickHouseAccount* clickhouseAccount() const;
    [[nodiscard]] MotherDuckAccount* motherduckAccount() const;
    [[nodiscard]] PostgresAccount* postgresAccount() const;

    // The kind row's status; disconnected without one.
    [[nodiscard]] AccountStatus status() const;
    [[nodiscard]] int statusValue() const { return int(status()); }
    [[nodiscard]] QString statusText() const { return displayText(status()); }

    // The last problem of a connection or a listing, to show; empty when the
    // last one went well. (Also what the store could not read of the account.)
    [[nodiscard]] QString statusMessage() const;
    void setStatusMessage(const QString& message);

    // The number of rows of the last successful listing; none before one.
    [[nodiscard]] std::optional<int> externalTables() const { return m_externalTables; }
    [[nodiscard]] int externalTablesValue() const { return m_externalTables.value_or(-1); }
    void setExternalTables(std::optional<int> count);

    // Starts one listing run of this account.
    void monitor();
    // After a reconnect: success starts a listing run, failure removes the
    // account's cached tables.
    void handleConnectionResult(bool success);

signals:
    void nameChanged();
    void statusChanged();
    void statusMessageChanged();
    void externalTablesChanged();

private:
    friend class AccountsContext;
    void watchKind(AccountKindObject* kind);

    std::optional<int> m_externalTables;
    QString m_statusMessage;
};

// The base of the kinds' rows: the account it belongs to, the connecting
// flag of a connection attempt, and the status derived from the row.
class AccountKindObject : public AccountObject {
    Q_OBJECT
    Q_PROPERTY(bool connecting READ isConnecting WRITE setConnecting NOTIFY statusChanged)

public:
    [[nodiscard]] const QString& externalAccountId() const noexcept { return m_externalAccountId; }
    [[nodiscard]] ExternalAccount* externalAccount() const;
    [[nodiscard]] AccountType type() const noexcept { return *entity().kind; }

    [[nodiscard]] bool isConnecting() const noexcept { return m_connecting; }
    void setConnecting(bool connecting);
    [[nodiscard]] virtual AccountStatus status() const;

signals:
    void statusChanged();

protected:
    AccountKindObject(AccountType type, const QString& id, QString externalAccountId, AccountsContext& context);
    void secretPresenceChanged() override { emit statusChanged(); }
    // Connected when the keyring holds the secrets of these attributes.
    [[nodiscard]] AccountStatus statusFromSecrets(std::initializer_list<const char*> attributes) const;

private:
    friend class AccountsContext;
    QString m_externalAccountId;
    bool m_connecting = false;
};

} // namespace vorn
