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

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

namespace vorn {

class ClickHouseAccount;
class MotherDuckAccount;
class PostgresAccount;

// A form whose sheet tests and saves what it holds.
class ConnectableAccountForm : public AccountDetailForm {
    Q_OBJECT

public:
    [[nodiscard]] virtual bool canConnect() const = 0;
    virtual void connectAccount() = 0;
    // The problem of a write the keyring or the store refused, else empty.
    virtual QString save() = 0;

signals:
    // A test this form started ended (after the fields and error were updated).
    void connectionFinished(bool succeeded);

protected:
    using AccountDetailForm::AccountDetailForm;
};

// The host, port, user and password of the PostgreSQL and ClickHouse sheets:
// an empty port field is the kind's default port; the password may be empty.
class DatabaseLoginForm : public ConnectableAccountForm {
    Q_OBJECT

public:
    [[nodiscard]] const QString& host() const noexcept { return m_host; }
    [[nodiscard]] const QString& port() const noexcept { return m_port; }
    [[nodiscard]] const QString& user() const noexcept { return m_user; }
    [[nodiscard]] const QString& password() const noexcept { return m_password; }
    void setHost(const QString& host) { setField(m_host, host); }
    void setPort(const QString& port) { setField(m_port, port); }
    void setUser(const QString& user) { setField(m_user, user); }
    void setPassword(const QString& password) { setField(m_password, password); }

    [[nodiscard]] int defaultPort() const noexcept { return m_defaultPort; }
    [[nodiscard]] bool isPortValid() const { return portOfField(m_port, m_defaultPort).has_value(); }
    // The port the field denotes, the default one for an invalid field.
    [[nodiscard]] int portOrDefault() const { return portOfField(m_port, m_defaultPort).value_or(m_defaultPort); }

protected:
    DatabaseLoginForm(ExternalAccount& account, AccountKindObject& kind, int defaultPort, QObject* parent);

    [[nodiscard]] AccountKindObject* kind() const { return m_kind; }
    // Host, port, user and password equal what is stored.
    [[nodiscard]] bool loginMatchesStored() const;
    // No test runs, the port is valid, host and user are filled.
    [[nodiscard]] bool loginCanBeTested() const;
    // Connect enabled: the login can be tested, `unchanged` is false or the
    // account is not connected.
    [[nodiscard]] bool canConnectWith(bool unchanged) const;
    // Starts a test: the name saved, the error hidden, connecting; `test`
    // runs it with the user and password and hands its problem to finishTest.
    void startTest(const std::function<void(const QString& user, const QString& password)>& test);
    // A test ended: a pass makes the tested login the stored one; a failure
    // shows `shown` under the form.
    void finishTest(const QString& user, const QString& password, const QString& problem, const QString& shown);
    // Writes `settings` and the login's secrets, then saves; the problem, or empty.
    QString storeLogin(const QList<QPair<QString, QVariant>>& settings);

private:
    QPointer<AccountKindObject> m_kind;
    int m_defaultPort;
    QString m_host, m_port, m_user, m_password;
    QString m_storedUser, m_storedPassword;
};

class PostgresAccountForm final : public DatabaseLoginForm {
    Q_OBJECT

public:
    static constexpr int postgresPort = 5432;

    // Null when the account has no PostgreSQL row (reported first).
    [[nodiscard]] static PostgresAccountForm* make(ExternalAccount& account, QObject* parent = nullptr);

    // "disable", "allow", "prefer", "require", "verify-ca", "verify-full".
    [[nodiscard]] static const QStringList& sslModes();

    [[nodiscard]] const QString& database() const noexcept { return m_database; }
    [[nodiscard]] const QString& sslMode() const noexcept { return m_sslMode; }
    void setDatabase(const QString& database) { setField(m_database, database); }
    void setSslMode(const QString& mode) { setField(m_sslMode, mode); }

    // The database row shows when a database other than "postgres" is
    // stored, or once the server said the database does not exist.
    [[nodiscard]] bool isDatabaseRowVisible() const noexcept { return m_databaseRowVisible; }

    [[nodiscard]] bool settingsUnchanged() const;
    [[nodiscard]] bool canConnect() const override;
    void connectAccount() override;
    QString save() override;

private:
    PostgresAccountForm(ExternalAccount& account, PostgresAccount& postgres, QObject* parent);
    [[nodiscard]] QString databaseToUse() const;
    [[nodiscard]] QString sslModeToUse() const;

    QPointer<PostgresAccount> m_postgres;
    QString m_database, m_sslMode;
    bool m_databaseRowVisible = false;
};

class ClickHouseAccountForm final : public DatabaseLoginForm {
    Q_OBJECT

public:
    static constexpr int clickHousePort = 9000;

    [[nodiscard]] static ClickHouseAccountForm* make(ExternalAccount& account, QObject* parent = nullptr);

    [[nodiscard]] bool useSsl() const noexcept { return m_useSsl; }
    void setUseSsl(bool useSsl);

    [[nodiscard]] bool matchesStoredSettings() const;
    [[nodiscard]] bool canConnect() const override;
    void connectAccount() override;
    QString save() override;

private:
    ClickHouseAccountForm(ExternalAccount& account, ClickHouseAccount& clickhouse, QObject* parent);

    QPointer<ClickHouseAccount> m_clickhouse;
    bool m_useSsl = false;
};

class MotherDuckAccountForm final : public ConnectableAccountForm {
    Q_OBJECT

public:
    [[nodiscard]] static MotherDuckAccountForm* make(ExternalAccount& account, QObject* parent = nullptr);

    [[nodiscard]] const QString& token() const noexcept { return m_token; }
    // Editing the token hides the error.
    void setToken(const QString& token);

    // Never: this build cannot reach MotherDuck (connectAccount() still
    // asks the account, which says so).
    [[nodiscard]] bool canConnect() const override;
    void connectAccount() override;
    // An emptied token field removes the stored token.
    QString save() override;

private:
    MotherDuckAccountForm(ExternalAccount& account, MotherDuckAccount& motherduck, QObject* parent);

    QPointer<MotherDuckAccount> m_motherduck;
    QString m_token;
    QString m_storedToken;
};

} // namespace vorn
