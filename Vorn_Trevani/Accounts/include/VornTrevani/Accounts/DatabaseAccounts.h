#pragma once
// The three kinds that reach a database service through the engine:
// PostgreSQL (host, port, SSL mode, bootstrap database, user, password),
// ClickHouse (host, port, TLS, user, password) and MotherDuck (one token).
//
// Each connection attempt tests the settings through the engine off the main
// thread, then, on the main thread, stores them (secrets in the keyring)
// only when the test passed; a failed test leaves the stored values as they
// were. `connecting` is true from the start of an attempt to its completion.
// Completions run on the main thread with the problem to show (free of
// secrets), empty on success.
//
// A port outside 0…65535 cannot reach the engine: an attempt with one fails
// at once, and a stored one makes the listing fail.
//
// MotherDuck cannot be reached from this build: its test and listing answer
// "MotherDuck is not supported in this version", which the account shows as
// its status message.
//
// Owned by their AccountsContext; main thread only (the listing functions
// run on the listing run's thread and touch no object).

#include "VornTrevani/Accounts/AccountListing.h"
#include "VornTrevani/Accounts/ExternalAccount.h"

#include <functional>

namespace vorn {

class PostgresAccount final : public AccountKindObject {
    Q_OBJECT

public:
    PostgresAccount(const QString& id, const QString& externalAccountId, AccountsContext& context);

    [[nodiscard]] std::optional<QString> host() const { return text(QStringLiteral("host")); }
    [[nodiscard]] qint64 port() const { return integer(QStringLiteral("port")); }
    // "prefer" when absent.
    [[nodiscard]] QString sslMode() const;
    // The bootstrap database: "postgres" when absent or empty.
    [[nodiscard]] QString database() const;

    // Connected when the keyring holds the user and the password (an empty
    // text counts).
    [[nodiscard]] AccountStatus status() const override;

    // Tests the settings; on success stores host, port, SSL mode, database,
    // user and password and saves. (The completion may read
    // lastFailureCode().)
    void testConnection(const QString& host, qint64 port, const QString& user, const QString& password,
        const QString& sslMode, const QString& database, ConnectionCompletion completion);
    // At start-up: tests the stored settings and hands the outcome to the
    // account (a listing run, or its cached tables removed); without a user,
    // a password or a host, removes the cached tables.
    void reconnect();
    // The engine's error code of the last test that failed
    // ("error.postgres.database_not_found", …); empty after a passed one or
    // when the failure had none.
    [[nodiscard]] const QString& lastFailureCode() const noexcept { return m_lastFailureCode; }

    // Every database of the server, each listed in turn; an empty database
    // (or one whose listing fails) keeps a placeholder row.
    [[nodiscard]] static std::vector<MonitorTableResult> listTables(
        const QVariantHash& values, const SecretReader& secrets, ListingNotes& notes);

private:
    QString m_lastFailureCode;
};

class ClickHouseAccount final : public AccountKindObject {
    Q_OBJECT

public:
    ClickHouseAccount(const QString& id, const QString& externalAccountId, AccountsContext& context);

    [[nodiscard]] std::optional<QString> host() const { return text(QStringLiteral("host")); }
    [[nodiscard]] qint64 port() const { return integer(QStringLiteral("port")); }
    [[nodiscard]] bool useSsl() const { return boolean(QStringLiteral("use_ssl")); }

    [[nodiscard]] AccountStatus status() const override;

    // Tests the settings; on success stores host, port, TLS, user and
    // password and saves.
    void connect(const QString& host, qint64 port, const QString& user, const QString& password, bool useSsl,
        ConnectionCompletion completion);
    // At start-up: tests the stored settings; a failure removes the cached
    // tables (a success ends there). Without a user, a password or a host,
    // removes the cached tables.
    void reconnect();

    [[nodiscard]] static std::vector<MonitorTableResult> listTables(
        const QVariantHash& values, const SecretReader& secrets, ListingNotes& notes);
};

class MotherDuckAccount final : public AccountKindObject {
    Q_OBJECT

public:
    MotherDuckAccount(const QString& id, const QString& externalAccountId, AccountsContext& context);

    [[nodiscard]] AccountStatus status() const override;

    // Validates the token; stores it only when the engine accepts it.
    void connect(const QString& token, ConnectionCompletion completion);

    // Asks the engine even without a token, so the account always says why
    // this build lists nothing.
    [[nodiscard]] static std::vector<MonitorTableResult> listTables(
        const QVariantHash& values, const SecretReader& secrets, ListingNotes& notes);
};

} // namespace vorn
