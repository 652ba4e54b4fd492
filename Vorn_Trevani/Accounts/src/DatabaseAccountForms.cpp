/*
 * Holds what a user types into the account forms for PostgreSQL, ClickHouse and MotherDuck, and
 * compares it with what the account has stored. DatabaseLoginForm carries the part shared by the
 * first two: connectAccount() goes through startTest() to the account's test, whose answer comes
 * back to finishTest(), while save() stores without a test through storeLogin(). MotherDuck has
 * only a token and follows the same steps on its own. In all of them an empty problem text means
 * success, and the stored copies of the secrets move on only then.
 */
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
    // An account without a context has nowhere to report to, so the message is dropped.
    if (AccountsContext* context = account.context())
        context->report(QLatin1String(message));
}

// The first problem of the secret writes, then of the save.
QString writeSecrets(AccountKindObject& kind, const QList<QPair<QString, std::optional<QString>>>& secrets)
{
    // Stops at the first secret that fails, before the store is saved. With {user_, password_}, a
    // failed user_ leaves password_ unwritten.
    for (const auto& [attribute, secret] : secrets)
        if (const SecretWrite written = kind.setSecureValue(secret, attribute, false); !written.succeeded())
            return written.problem;
    QString problem;
    // One save covers all the secrets, and also the settings that storeLogin() set just before.
    if (AccountsContext* context = kind.context())
        context->saveAccountsStore(&problem);
    return problem;
}

// The sheet's words first, then the account's reason when it gave one.
QString failureText(const QString& sheetText, const QString& reason)
{
    // The reason goes on a second line, and is left out when it would only repeat the first.
    return reason.isEmpty() || reason == sheetText ? sheetText : sheetText + u'\n' + reason;
}

} // namespace

// The login of the database kinds ----------------------------------------------

DatabaseLoginForm::DatabaseLoginForm(ExternalAccount& account, AccountKindObject& kind, int defaultPort, QObject* parent)
    : ConnectableAccountForm(account, kind.type(), parent)
    , m_kind(&kind)
    , m_defaultPort(defaultPort)
    , m_host(kind.text(QStringLiteral("host")).value_or(QString()))
    , m_port(portText(kind.integer(QStringLiteral("port"))))
    , m_user(secretText(QStringLiteral("user_")))
    , m_password(secretText(QStringLiteral("password_")))
    , m_storedUser(m_user)
    , m_storedPassword(m_password)
{
}

bool DatabaseLoginForm::loginMatchesStored() const
{
    // With the kind object gone there is nothing to save or compare, so the form counts as
    // unchanged.
    if (!m_kind)
        return true;
    // A port field that yields no number never matches, so the form then counts as changed. Host
    // and port are compared with the live account, the secrets with the copies this form keeps.
    const std::optional<int> port = portOfField(m_port, m_defaultPort);
    return port && m_host == m_kind->text(QStringLiteral("host")).value_or(QString())
        && *port == m_kind->integer(QStringLiteral("port")) && m_user == m_storedUser && m_password == m_storedPassword;
}

bool DatabaseLoginForm::loginCanBeTested() const
{
    // The password is not required here: a login may have an empty one.
    return m_kind && !isConnecting() && isPortValid() && !m_host.isEmpty() && !m_user.isEmpty();
}

bool DatabaseLoginForm::canConnectWith(bool unchanged) const
{
    // An unchanged login can be tested again unless the header already shows it as connected. A
    // changed one can be tested whatever the header shows.
    return loginCanBeTested() && (!unchanged || headerStatus() != AccountStatus::connected);
}

// Runs `test` at once with the current field texts. The caller's callback has to keep copies of
// them, since the fields can change before the answer arrives, and has to end in finishTest(),
// which takes the form out of the connecting state.
void DatabaseLoginForm::startTest(const std::function<void(const QString& user, const QString& password)>& test)
{
    if (!m_kind)
        return;
    hideError();
    saveNameIfChanged();
    setConnecting(true);
    test(m_user, m_password);
}

void DatabaseLoginForm::finishTest(const QString& user, const QString& password, const QString& problem, const QString& shown)
{
    setConnecting(false);
    if (problem.isEmpty()) {
        // These are the texts that were tested, not the present fields: if the user typed on
        // during the test, the form still counts as changed.
        m_storedUser = user;
        m_storedPassword = password;
        hideError();
    } else {
        showError(shown);
    }
    // Sent last, so that a receiver finds the connecting state and the error text already settled.
    // Success depends on `problem`, not on the words in `shown`.
    emit connectionFinished(problem.isEmpty());
}

QString DatabaseLoginForm::storeLogin(const QList<QPair<QString, QVariant>>& settings)
{
    if (!m_kind)
        return {};
    m_kind->setValue(QStringLiteral("host"), m_host);
    // An empty port field is stored as a real number, the one portOrDefault() gives.
    m_kind->setValue(QStringLiteral("port"), qint64(portOrDefault()));
    for (const auto& [attribute, value] : settings)
        m_kind->setValue(attribute, value);
    const QString problem = writeSecrets(*m_kind, {{QStringLiteral("user_"), m_user}, {QStringLiteral("password_"), m_password}});
    // After a failure the old copies stay, so the login still differs from them and save() can try
    // again.
    if (problem.isEmpty()) {
        m_storedUser = m_user;
        m_storedPassword = m_password;
    }
    return problem;
}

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
    // An account without this kind gives a null form after the report, so callers must check the
    // result.
    if (!postgres) {
        reportMissingKind(account, "Postgres is nil in ExternalAccount.");
        return nullptr;
    }
    return new PostgresAccountForm(account, *postgres, parent);
}

PostgresAccountForm::PostgresAccountForm(ExternalAccount& account, PostgresAccount& postgres, QObject* parent)
    : DatabaseLoginForm(account, postgres, postgresPort, parent)
    , m_postgres(&postgres)
    , m_database(postgres.text(QStringLiteral("database")).value_or(QString()))
    , m_sslMode(postgres.sslMode())
    , m_databaseRowVisible(!m_database.isEmpty() && m_database != u"postgres")
{
    // An unknown stored mode is shown as "prefer". It then differs from the stored one, so
    // settingsUnchanged() is false and the next save() writes "prefer".
    if (!sslModes().contains(m_sslMode))
        m_sslMode = QStringLiteral("prefer");
}

QString PostgresAccountForm::databaseToUse() const
{
    // A hidden row counts as "postgres" whatever m_database holds.
    return m_databaseRowVisible && !m_database.isEmpty() ? m_database : QStringLiteral("postgres");
}

QString PostgresAccountForm::sslModeToUse() const
{
    return sslModes().contains(m_sslMode) ? m_sslMode : QStringLiteral("prefer");
}

bool PostgresAccountForm::settingsUnchanged() const
{
    if (!m_postgres)
        return true;
    const QString storedDatabase = m_postgres->text(QStringLiteral("database")).value_or(QString());
    // The database is compared only while its row is visible; a hidden row is no change made by
    // the user.
    return loginMatchesStored() && (!m_databaseRowVisible || m_database == storedDatabase) && sslModes().contains(m_sslMode)
        && m_sslMode == m_postgres->sslMode();
}

bool PostgresAccountForm::canConnect() const
{
    // Once the row is visible, an empty name blocks the connection instead of silently falling
    // back to "postgres".
    if (m_databaseRowVisible && m_database.isEmpty())
        return false;
    return canConnectWith(settingsUnchanged());
}

void PostgresAccountForm::connectAccount()
{
    startTest([this](const QString& user, const QString& password) {
        // The form can be closed while the test runs, so the callback holds a guarded pointer and
        // copies of the login, not `this`.
        QPointer<PostgresAccountForm> self(this);
        // m_postgres is not checked here because startTest() has already returned if the account
        // object is gone; both pointers name the same object.
        m_postgres->testConnection(host(), portOrDefault(), user, password, sslModeToUse(), databaseToUse(),
            [self, user, password](const QString& problem) {
                if (!self)
                    return;
                // The server says the database is missing: the user names one.
                if (!problem.isEmpty() && self->m_postgres
                    && self->m_postgres->lastFailureCode() == u"error.postgres.database_not_found")
                    self->m_databaseRowVisible = true;
                self->finishTest(user, password, problem, problem);
            });
    });
}

QString PostgresAccountForm::save()
{
    saveNameIfChanged();
    // The name is saved in either case; the login is written only when something differs.
    if (!m_postgres || settingsUnchanged())
        return {};
    return storeLogin({{QStringLiteral("sslMode"), sslModeToUse()}, {QStringLiteral("database"), databaseToUse()}});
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
    : DatabaseLoginForm(account, clickhouse, clickHousePort, parent)
    , m_clickhouse(&clickhouse)
    , m_useSsl(clickhouse.useSsl())
{
}

void ClickHouseAccountForm::setUseSsl(bool useSsl)
{
    // Without this check, setting the same value again would emit changed() for nothing.
    if (m_useSsl == useSsl)
        return;
    m_useSsl = useSsl;
    emit changed();
}

bool ClickHouseAccountForm::matchesStoredSettings() const
{
    return !m_clickhouse || (loginMatchesStored() && m_useSsl == m_clickhouse->useSsl());
}

bool ClickHouseAccountForm::canConnect() const
{
    return canConnectWith(matchesStoredSettings());
}

void ClickHouseAccountForm::connectAccount()
{
    startTest([this](const QString& user, const QString& password) {
        QPointer<ClickHouseAccountForm> self(this);
        // The same guard as in the PostgreSQL form. Here the shown text starts with the form's own
        // sentence, and the reason follows on the next line.
        m_clickhouse->connect(host(), portOrDefault(), user, password, m_useSsl, [self, user, password](const QString& problem) {
            if (self)
                self->finishTest(user, password, problem, failureText(tr("Could not connect to ClickHouse."), problem));
        });
    });
}

QString ClickHouseAccountForm::save()
{
    saveNameIfChanged();
    if (!m_clickhouse || matchesStoredSettings())
        return {};
    return storeLogin({{QStringLiteral("use_ssl"), m_useSsl}});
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
    : ConnectableAccountForm(account, AccountType::motherDuck, parent)
    , m_motherduck(&motherduck)
    , m_token(secretText(QStringLiteral("token_")))
    , m_storedToken(m_token)
{
}

void MotherDuckAccountForm::setToken(const QString& token)
{
    if (m_token == token)
        return;
    // An old failure belongs to the old token, so it goes as soon as the text differs.
    hideError();
    setField(m_token, token);
}

bool MotherDuckAccountForm::canConnect() const
{
    // This build cannot reach MotherDuck (every test answers "MotherDuck is
    // not supported in this version", which the header shows): Connect
    // would be a door to nowhere.
    return false;
}

void MotherDuckAccountForm::connectAccount()
{
    if (!m_motherduck)
        return;
    hideError();
    saveNameIfChanged();
    setConnecting(true);
    // Copied so that the token marked as stored is the one tested, even if the field changes
    // meanwhile.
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
