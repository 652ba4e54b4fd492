#include "VornTrevani/Accounts/DatabaseAccountForms.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"

namespace vorn {

namespace {

// The stored port as a field shows it: empty unless it is 1 or more.
QString portText(qint64 stored)
{
    return stored >= 1 ? QString::number(stored) : QString();
}

void reportMissingKind(ExternalAccount& account, const char* message)
{
    if (AccountsContext* context = account.context())
        context->report(QLatin1String(message));
}

// The first problem of the secret writes, then of the save.
QString writeSecrets(AccountKindObject& kind, const QList<QPair<QString, std::optional<QString>>>& secrets)
{
    for (const auto& [attribute, secret] : secrets)
        if (const SecretWrite written = kind.setSecureValue(secret, attribute, false); !written.succeeded())
            return written.problem;
    QString problem;
    if (AccountsContext* context = kind.context())
        context->saveAccountsStore(&problem);
    return problem;
}

// The sheet's words first, then the account's reason when it gave one.
QString failureText(const QString& sheetText, const QString& reason)
{
    return reason.isEmpty() || reason == sheetText ? sheetText : sheetText + u'\n' + reason;
}

} // namespace

// PostgreSQL --------------------------------------------------------------

const QStringList& PostgresAccountForm::sslModes()
{
    static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
        QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes;
}

PostgresAccountForm* PostgresAccountForm::make(ExternalAccount& account, QObject* parent)
{
    PostgresAccount* postgres = account.postgresAccount();
    if (!postgres) {
        reportMissingKind(account, "Postgres is nil in ExternalAccount.");
        return nullptr;
    }
    return new PostgresAccountForm(account, *postgres, parent);
}

PostgresAccountForm::PostgresAccountForm(ExternalAccount& account, PostgresAccount& postgres, QObject* parent)
    : AccountDetailForm(account, AccountType::postgres, parent)
    , m_postgres(&postgres)
    , m_host(postgres.host().value_or(QString()))
    , m_port(portText(postgres.port()))
    , m_database(postgres.text(QStringLiteral("database")).value_or(QString()))
    , m_user(secretText(QStringLiteral("user_")))
    , m_password(secretText(QStringLiteral("password_")))
    , m_sslMode(postgres.sslMode())
    , m_storedUser(m_user)
    , m_storedPassword(m_password)
    , m_databaseRowVisible(!m_database.isEmpty() && m_database != u"postgres")
{
    if (!sslModes().contains(m_sslMode))
        m_sslMode = QStringLiteral("prefer");
}

void PostgresAccountForm::set(QString& field, const QString& value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void PostgresAccountForm::setHost(const QString& host) { set(m_host, host); }
void PostgresAccountForm::setPort(const QString& port) { set(m_port, port); }
void PostgresAccountForm::setDatabase(const QString& database) { set(m_database, database); }
void PostgresAccountForm::setUser(const QString& user) { set(m_user, user); }
void PostgresAccountForm::setPassword(const QString& password) { set(m_password, password); }
void PostgresAccountForm::setSslMode(const QString& mode) { set(m_sslMode, mode); }

bool PostgresAccountForm::settingsUnchanged() const
{
    if (!m_postgres)
        return true;
    const std::optional<int> port = portOfField(m_port, defaultPort);
    if (!port)
        return false;
    const QString storedDatabase = m_postgres->text(QStringLiteral("database")).value_or(QString());
    return (!m_databaseRowVisible || m_database == storedDatabase)
        && m_host == m_postgres->host().value_or(QString()) && *port == m_postgres->port() && m_user == m_storedUser
        && m_password == m_storedPassword && sslModes().contains(m_sslMode) && m_sslMode == m_postgres->sslMode();
}

bool PostgresAccountForm::canConnect() const
{
    if (!m_postgres || isConnecting() || !isPortValid() || m_host.isEmpty() || m_user.isEmpty())
        return false;
    if (m_databaseRowVisible && m_database.isEmpty())
        return false;
    return !settingsUnchanged() || headerStatus() != AccountStatus::connected;
}

QString PostgresAccountForm::databaseToUse() const
{
    return m_databaseRowVisible && !m_database.isEmpty() ? m_database : QStringLiteral("postgres");
}

void PostgresAccountForm::connectAccount()
{
    if (!m_postgres)
        return;
    hideError();
    saveNameIfChanged();
    setConnecting(true);
    const QString user = m_user;
    const QString password = m_password;
    QPointer<PostgresAccountForm> self(this);
    m_postgres->testConnection(m_host, portOfField(m_port, defaultPort).value_or(defaultPort), user, password,
        sslModes().contains(m_sslMode) ? m_sslMode : QStringLiteral("prefer"), databaseToUse(),
        [self, user, password](const QString& problem) {
            if (!self)
                return;
            self->setConnecting(false);
            if (problem.isEmpty()) {
                self->m_storedUser = user;
                self->m_storedPassword = password;
                self->hideError();
            } else {
                // The server says the database is missing: the user names one.
                if (self->m_postgres && self->m_postgres->lastFailureCode() == u"error.postgres.database_not_found")
                    self->m_databaseRowVisible = true;
                self->showError(problem);
            }
            emit self->connectionFinished(problem.isEmpty());
        });
}

QString PostgresAccountForm::save()
{
    saveNameIfChanged();
    if (!m_postgres || settingsUnchanged())
        return {};
    m_postgres->setValue(QStringLiteral("host"), m_host);
    m_postgres->setValue(QStringLiteral("port"), qint64(portOfField(m_port, defaultPort).value_or(defaultPort)));
    m_postgres->setValue(QStringLiteral("sslMode"), sslModes().contains(m_sslMode) ? m_sslMode : QStringLiteral("prefer"));
    m_postgres->setValue(QStringLiteral("database"), databaseToUse());
    const QString problem
        = writeSecrets(*m_postgres, {{QStringLiteral("user_"), m_user}, {QStringLiteral("password_"), m_password}});
    if (problem.isEmpty()) {
        m_storedUser = m_user;
        m_storedPassword = m_password;
    }
    return problem;
}

// ClickHouse --------------------------------------------------------------

ClickHouseAccountForm* ClickHouseAccountForm::make(ExternalAccount& account, QObject* parent)
{
    ClickHouseAccount* clickhouse = account.clickhouseAccount();
    if (!clickhouse) {
        reportMissingKind(account, "ClickHouse is nil in ExternalAccount.");
        return nullptr;
    }
    return new ClickHouseAccountForm(account, *clickhouse, parent);
}

ClickHouseAccountForm::ClickHouseAccountForm(ExternalAccount& account, ClickHouseAccount& clickhouse, QObject* parent)
    : AccountDetailForm(account, AccountType::clickHouse, parent)
    , m_clickhouse(&clickhouse)
    , m_host(clickhouse.host().value_or(QString()))
    , m_port(portText(clickhouse.port()))
    , m_user(secretText(QStringLiteral("user_")))
    , m_password(secretText(QStringLiteral("password_")))
    , m_storedUser(m_user)
    , m_storedPassword(m_password)
    , m_useSsl(clickhouse.useSsl())
{
}

void ClickHouseAccountForm::set(QString& field, const QString& value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

void ClickHouseAccountForm::setHost(const QString& host) { set(m_host, host); }
void ClickHouseAccountForm::setPort(const QString& port) { set(m_port, port); }
void ClickHouseAccountForm::setUser(const QString& user) { set(m_user, user); }
void ClickHouseAccountForm::setPassword(const QString& password) { set(m_password, password); }

void ClickHouseAccountForm::setUseSsl(bool useSsl)
{
    if (m_useSsl == useSsl)
        return;
    m_useSsl = useSsl;
    emit changed();
}

bool ClickHouseAccountForm::matchesStoredSettings() const
{
    if (!m_clickhouse)
        return true;
    const std::optional<int> port = portOfField(m_port, defaultPort);
    return port && m_host == m_clickhouse->host().value_or(QString()) && *port == m_clickhouse->port()
        && m_user == m_storedUser && m_password == m_storedPassword && m_useSsl == m_clickhouse->useSsl();
}

bool ClickHouseAccountForm::canConnect() const
{
    if (!m_clickhouse || isConnecting() || !isPortValid() || m_host.isEmpty() || m_user.isEmpty())
        return false;
    return !matchesStoredSettings() || headerStatus() != AccountStatus::connected;
}

void ClickHouseAccountForm::connectAccount()
{
    if (!m_clickhouse)
        return;
    hideError();
    saveNameIfChanged();
    setConnecting(true);
    const QString user = m_user;
    const QString password = m_password;
    QPointer<ClickHouseAccountForm> self(this);
    m_clickhouse->connect(m_host, portOfField(m_port, defaultPort).value_or(defaultPort), user, password, m_useSsl,
        [self, user, password](const QString& problem) {
            if (!self)
                return;
            self->setConnecting(false);
            if (problem.isEmpty()) {
                self->m_storedUser = user;
                self->m_storedPassword = password;
                self->hideError();
            } else {
                self->showError(failureText(tr("Could not connect to ClickHouse."), problem));
            }
            emit self->connectionFinished(problem.isEmpty());
        });
}

QString ClickHouseAccountForm::save()
{
    saveNameIfChanged();
    if (!m_clickhouse || matchesStoredSettings())
        return {};
    m_clickhouse->setValue(QStringLiteral("host"), m_host);
    m_clickhouse->setValue(QStringLiteral("port"), qint64(portOfField(m_port, defaultPort).value_or(defaultPort)));
    m_clickhouse->setValue(QStringLiteral("use_ssl"), m_useSsl);
    const QString problem
        = writeSecrets(*m_clickhouse, {{QStringLiteral("user_"), m_user}, {QStringLiteral("password_"), m_password}});
    if (problem.isEmpty()) {
        m_storedUser = m_user;
        m_storedPassword = m_password;
    }
    return problem;
}

// MotherDuck --------------------------------------------------------------

MotherDuckAccountForm* MotherDuckAccountForm::make(ExternalAccount& account, QObject* parent)
{
    MotherDuckAccount* motherduck = account.motherduckAccount();
    if (!motherduck) {
        reportMissingKind(account, "MotherDuck is nil in ExternalAccount.");
        return nullptr;
    }
    return new MotherDuckAccountForm(account, *motherduck, parent);
}

MotherDuckAccountForm::MotherDuckAccountForm(ExternalAccount& account, MotherDuckAccount& motherduck, QObject* parent)
    : AccountDetailForm(account, AccountType::motherDuck, parent)
    , m_motherduck(&motherduck)
    , m_token(secretText(QStringLiteral("token_")))
    , m_storedToken(m_token)
{
}

void MotherDuckAccountForm::setToken(const QString& token)
{
    if (m_token == token)
        return;
    m_token = token;
    hideError();
    emit changed();
}

bool MotherDuckAccountForm::canConnect() const
{
    if (!m_motherduck || isConnecting() || m_token.isEmpty())
        return false;
    return m_token != m_storedToken || headerStatus() != AccountStatus::connected;
}

void MotherDuckAccountForm::connectAccount()
{
    if (!m_motherduck)
        return;
    hideError();
    saveNameIfChanged();
    setConnecting(true);
    const QString token = m_token;
    QPointer<MotherDuckAccountForm> self(this);
    m_motherduck->connect(token, [self, token](const QString& problem) {
        if (!self)
            return;
        self->setConnecting(false);
        if (problem.isEmpty()) {
            self->m_storedToken = token;
            self->hideError();
        } else {
            self->showError(failureText(tr("Could not connect to MotherDuck"), problem));
        }
        emit self->connectionFinished(problem.isEmpty());
    });
}

QString MotherDuckAccountForm::save()
{
    saveNameIfChanged();
    if (!m_motherduck || m_token == m_storedToken)
        return {};
    const QString problem = writeSecrets(*m_motherduck,
        {{QStringLiteral("token_"), m_token.isEmpty() ? std::nullopt : std::optional<QString>(m_token)}});
    if (problem.isEmpty())
        m_storedToken = m_token;
    return problem;
}

} // namespace vorn
