#pragma once
// The detail sheets of the PostgreSQL, ClickHouse and MotherDuck accounts,
// headless: their fields (filled from the account and its secrets), the rule
// that enables Connect, what Connect and Save write.
//
// - Connect saves a changed name, then tests the fields through the account
//   (off the main thread); the account stores the tested settings and
//   secrets only when the test passed. A failed test shows its problem under
//   the form; the stored settings stay as they were.
// - Save saves a changed name and, unless the fields equal what is stored,
//   writes them without a test. It answers the problem of a write the
//   keyring or the store refused (the sheet then stays open), else empty.
// - Connect is enabled while no test runs, the port is valid, the required
//   fields are filled, and the fields differ from what is stored or the
//   account is not connected.
//
// Main thread only.

#include "VornTrevani/Accounts/AccountDetailForm.h"

#include <QStringList>

namespace vorn {

class ClickHouseAccount;
class MotherDuckAccount;
class PostgresAccount;

class PostgresAccountForm final : public AccountDetailForm {
    Q_OBJECT

public:
    static constexpr int defaultPort = 5432;

    // Null when the account has no PostgreSQL row (reported first).
    [[nodiscard]] static PostgresAccountForm* make(ExternalAccount& account, QObject* parent = nullptr);

    // "disable", "allow", "prefer", "require", "verify-ca", "verify-full".
    [[nodiscard]] static const QStringList& sslModes();

    [[nodiscard]] const QString& host() const noexcept { return m_host; }
    [[nodiscard]] const QString& port() const noexcept { return m_port; }
    [[nodiscard]] const QString& database() const noexcept { return m_database; }
    [[nodiscard]] const QString& user() const noexcept { return m_user; }
    [[nodiscard]] const QString& password() const noexcept { return m_password; }
    [[nodiscard]] const QString& sslMode() const noexcept { return m_sslMode; }
    void setHost(const QString& host);
    void setPort(const QString& port);
    void setDatabase(const QString& database);
    void setUser(const QString& user);
    void setPassword(const QString& password);
    void setSslMode(const QString& mode);

    // The database row shows when a database other than "postgres" is
    // stored, or once the server said the database does not exist.
    [[nodiscard]] bool isDatabaseRowVisible() const noexcept { return m_databaseRowVisible; }

    [[nodiscard]] bool isPortValid() const { return portOfField(m_port, defaultPort).has_value(); }
    [[nodiscard]] bool settingsUnchanged() const;
    [[nodiscard]] bool canConnect() const;

    void connectAccount();
    QString save();

signals:
    // A test this form started ended (after the fields and error were updated).
    void connectionFinished(bool succeeded);

private:
    PostgresAccountForm(ExternalAccount& account, PostgresAccount& postgres, QObject* parent);
    void set(QString& field, const QString& value);
    [[nodiscard]] QString databaseToUse() const;

    QPointer<PostgresAccount> m_postgres;
    QString m_host, m_port, m_database, m_user, m_password, m_sslMode;
    QString m_storedUser, m_storedPassword;
    bool m_databaseRowVisible = false;
};

class ClickHouseAccountForm final : public AccountDetailForm {
    Q_OBJECT

public:
    static constexpr int defaultPort = 9000;

    [[nodiscard]] static ClickHouseAccountForm* make(ExternalAccount& account, QObject* parent = nullptr);

    [[nodiscard]] const QString& host() const noexcept { return m_host; }
    [[nodiscard]] const QString& port() const noexcept { return m_port; }
    [[nodiscard]] const QString& user() const noexcept { return m_user; }
    [[nodiscard]] const QString& password() const noexcept { return m_password; }
    [[nodiscard]] bool useSsl() const noexcept { return m_useSsl; }
    void setHost(const QString& host);
    void setPort(const QString& port);
    void setUser(const QString& user);
    void setPassword(const QString& password);
    void setUseSsl(bool useSsl);

    [[nodiscard]] bool isPortValid() const { return portOfField(m_port, defaultPort).has_value(); }
    [[nodiscard]] bool matchesStoredSettings() const;
    [[nodiscard]] bool canConnect() const;

    void connectAccount();
    QString save();

signals:
    void connectionFinished(bool succeeded);

private:
    ClickHouseAccountForm(ExternalAccount& account, ClickHouseAccount& clickhouse, QObject* parent);
    void set(QString& field, const QString& value);

    QPointer<ClickHouseAccount> m_clickhouse;
    QString m_host, m_port, m_user, m_password;
    QString m_storedUser, m_storedPassword;
    bool m_useSsl = false;
};

class MotherDuckAccountForm final : public AccountDetailForm {
    Q_OBJECT

public:
    [[nodiscard]] static MotherDuckAccountForm* make(ExternalAccount& account, QObject* parent = nullptr);

    [[nodiscard]] const QString& token() const noexcept { return m_token; }
    // Editing the token hides the error.
    void setToken(const QString& token);

    [[nodiscard]] bool canConnect() const;

    void connectAccount();
    // An emptied token field removes the stored token.
    QString save();

signals:
    void connectionFinished(bool succeeded);

private:
    MotherDuckAccountForm(ExternalAccount& account, MotherDuckAccount& motherduck, QObject* parent);

    QPointer<MotherDuckAccount> m_motherduck;
    QString m_token;
    QString m_storedToken;
};

} // namespace vorn
