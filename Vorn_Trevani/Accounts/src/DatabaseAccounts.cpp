/*
 * Tests and stores the logins of PostgreSQL, ClickHouse and MotherDuck accounts and lists their
 * tables. A test makes its network call in work given to runInBackground(), which returns a second
 * function; that one updates the account, ends the connecting state and calls the completion,
 * where an empty text means success. For the two kinds with a host, reconnect() reads the stored
 * secrets first and then runs the same test. listTables() works from the values and secrets passed
 * to it and returns plain rows. For PostgreSQL it lists several databases at once and gives a
 * placeholder row to one that is empty or fails.
 */
#include "VornTrevani/Accounts/DatabaseAccounts.h"

#include "AccountSupport.h"
#include "AccountsLogging.h"

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Catalogs/ClickHouseCatalog.h>
#include <VornCore/Catalogs/MotherDuckCatalog.h>
#include <VornCore/Catalogs/PostgresCatalog.h>

#include <QCoreApplication>
#include <QPointer>

#include <array>
#include <atomic>
#include <exception>
#include <future>
#include <thread>
#include <string_view>
#include <unordered_map>

namespace vorn {

using namespace accounts;

namespace {

QString portProblem()
{
    return QCoreApplication::translate("Accounts", "The port must be a number from 0 to 65535.");
}

// Stores the settings a passed test used, then the two secrets; the problem
// of the first write that failed.
QString storeSecrets(AccountKindObject& kind, const QString& user, const QString& password)
{
    // The password is tried only after the user was written. storeConnection() reads an empty
    // problem text as success.
    SecretWrite written = kind.setSecureValue(user, QStringLiteral("user_"), false);
    if (written.succeeded())
        written = kind.setSecureValue(password, QStringLiteral("password_"), false);
    return written.problem;
}

// One shared QString per distinct text of one field. A listing comes by
// schema and name, so a text mostly repeats the row before: that one is
// compared first, the table of every text seen only when it differs.
class Interned {
public:
    // The returned reference keeps its address for the life of this object. Equal texts therefore
    // give equal addresses, which appendPostgresTables() uses to compare rows without comparing
    // strings.
    const QString& operator()(std::string_view text)
    {
        if (m_last && m_last->first == text)
            return m_last->second;
        // Looks up by the view itself; a std::string is made only for a text not seen before.
        auto found = m_texts.find(text);
        if (found == m_texts.end())
            found = m_texts.emplace(std::string(text), QString::fromUtf8(text.data(), qsizetype(text.size()))).first;
        m_last = &*found;
        return found->second;
    }

private:
    // is_transparent, together with std::equal_to<>, is what lets find() take a string_view.
    // Without either, each lookup would need a std::string key.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_texts;
    // Points into m_texts. An unordered_map keeps its elements in place when it grows, and nothing
    // here is erased, so the pointer stays valid.
    const std::pair<const std::string, QString>* m_last = nullptr;
};

// Stores what a passed test used: the settings, then the two secrets, and
// saves once; the problem of the first write that failed.
QString storeConnection(AccountKindObject& kind, const QList<QPair<QString, QVariant>>& settings, const QString& user,
    const QString& password)
{
    for (const auto& [attribute, value] : settings)
        kind.setValue(attribute, value);
    QString problem = storeSecrets(kind, user, password);
    // The store is saved only when both secrets were written. A failed save fills `problem`, so it
    // reaches the caller like a failed write.
    if (AccountsContext* context = kind.context(); context && problem.isEmpty())
        context->saveAccountsStore(&problem);
    return problem;
}

// At start-up: the stored user and password, read off the main thread, go to
// `test`; without them (or without a host) the account's cached tables go.
void reconnectWithStoredLogin(
    AccountKindObject& kind, bool hasHost, std::function<void(const QString& user, const QString& password)> test)
{
    ExternalAccount* account = kind.externalAccount();
    if (!account)
        return;
    // Checked before the background read starts, so an account without a complete login is settled
    // at once and never enters the connecting state.
    if (!hasHost || !kind.text(QStringLiteral("user_")) || !kind.text(QStringLiteral("password_"))) {
        account->handleConnectionResult(false);
        return;
    }
    // Covers the time of the secret read. The callback switches it off again, and the test then
    // sets it for its own run.
    kind.setConnecting(true);
    QPointer<AccountKindObject> weak(&kind);
    kind.readSecretsInBackground({QStringLiteral("user_"), QStringLiteral("password_")},
        [weak, test = std::move(test)](const QHash<QString, QString>& secrets) {
            // The account may be gone by the time the secrets arrive. This check also protects
            // `test`, because the functions passed in here capture the account's `this`.
            if (!weak)
                return;
            weak->setConnecting(false);
            ExternalAccount* owner = weak->externalAccount();
            if (!owner)
                return;
            // A secret can be recorded and still not be readable. That counts as a failed
            // connection; an empty secret that was read does not, and goes on to the test.
            if (!secrets.contains(QStringLiteral("user_")) || !secrets.contains(QStringLiteral("password_"))) {
                owner->handleConnectionResult(false);
                return;
            }
            test(secrets.value(QStringLiteral("user_")), secrets.value(QStringLiteral("password_")));
        });
}

// Fails the completion on the next turn (never synchronously).
void failLater(QObject* guard, ConnectionCompletion completion, QString problem)
{
    // Callers can thus rely on their own code after the call running before the completion, on the
    // early failures as well.
    postToMain(guard, [completion = std::move(completion), problem = std::move(problem)] {
        if (completion)
            completion(problem);
    });
}

} // namespace

// PostgreSQL --------------------------------------------------------------

PostgresAccount::PostgresAccount(const QString& id, const QString& externalAccountId, AccountsContext& context)
    : AccountKindObject(AccountType::postgres, id, externalAccountId, context)
{
}

QString PostgresAccount::sslMode() const
{
    return text(QStringLiteral("sslMode")).value_or(QStringLiteral("prefer"));
}

QString PostgresAccount::database() const
{
    // An absent name and an empty one both mean "postgres", as in listTables().
    const QString stored = text(QStringLiteral("database")).value_or(QString());
    return stored.isEmpty() ? QStringLiteral("postgres") : stored;
}

AccountStatus PostgresAccount::status() const
{
    return statusFromSecrets({"user_", "password_"});
}

void PostgresAccount::testConnection(const QString& host, qint64 port, const QString& user, const QString& password,
    const QString& sslMode, const QString& database, ConnectionCompletion completion)
{
    // Has to come before the cast to uint16_t, which would wrap: 70000 would become 4464 and
    // another port would be tried.
    if (!isValidPort(port)) {
        failLater(this, std::move(completion), portProblem());
        return;
    }
    AccountsContext* owner = context();
    if (!owner) {
        failLater(this, std::move(completion), tr("The account was removed."));
        return;
    }
    setConnecting(true);
    // The work uses only its captured copies. Whatever touches the account is left to the function
    // it returns, so keep member access out of this part.
    owner->runInBackground(this, [this, host, port, user, password, sslMode, database, completion]() -> std::function<void()> {
        QString problem;
        QString code;
        try {
            // An empty database is the bootstrap default, as the listing reads it.
            validatePostgresConnection(host.toStdString(), uint16_t(port), user.toStdString(), password.toStdString(),
                sslMode.toStdString(), database.isEmpty() ? std::string("postgres") : database.toStdString());
        } catch (const std::exception& failure) {
            problem = failureText(failure, {user.toStdString(), password.toStdString()});
            // Only a VornError carries a code; after any other failure, and after a success, the
            // code is empty.
            if (const auto* error = dynamic_cast<const VornError*>(&failure))
                code = QString::fromStdString(error->errorCode());
            // A failure without words still fails.
            if (problem.isEmpty())
                problem = tr("Could not connect to Postgres.");
        }
        return [this, host, port, user, password, sslMode, database, completion, problem, code]() mutable {
            // Set before the completion runs, because PostgresAccountForm reads lastFailureCode()
            // there to decide whether to ask for a database. An empty code also clears the one of
            // an earlier test.
            m_lastFailureCode = code;
            // A login that passed but could not be stored is reported as a problem too, which is
            // why this function is mutable.
            if (problem.isEmpty())
                problem = storeConnection(*this,
                    {{QStringLiteral("host"), host}, {QStringLiteral("port"), port}, {QStringLiteral("sslMode"), sslMode},
                        {QStringLiteral("database"), database}},
                    user, password);
            // Ended before the completion, so that whoever is called finds the account no longer
            // connecting.
            setConnecting(false);
            if (completion)
                completion(problem);
        };
    });
}

void PostgresAccount::reconnect()
{
    const std::optional<QString> host = this->host();
    // The test runs as a connection test does: a passed one stores the
    // settings again (an absent database as "postgres").
    reconnectWithStoredLogin(*this, host.has_value(),
        [this, host = host.value_or(QString()), port = port(), sslMode = sslMode(), database = database()](
            const QString& user, const QString& password) {
            testConnection(host, port, user, password, sslMode, database, [this](const QString& problem) {
                // The owning account may have been removed during the test. On success the empty
                // text clears an earlier status message.
                if (ExternalAccount* tested = externalAccount()) {
                    tested->setStatusMessage(problem);
                    tested->handleConnectionResult(problem.isEmpty());
                }
            });
        });
}

namespace {

// One database's tables, or why they could not be listed.
struct PostgresListing {
    std::vector<PostgresTableResult> tables;
    // Null when the listing succeeded, even with no tables. The exception is kept here so that
    // listTables() can deal with it later on its own thread.
    std::exception_ptr failure;
};

// Where a server is reached and as whom.
struct PostgresLogin {
    std::string host;
    uint16_t port = 0;
    std::string user;
    std::string password;
    std::string sslMode;

    // Catches every exception, because this runs on helper threads, where one that escaped would
    // end the program. It also means that one failing database does not stop the others.
    [[nodiscard]] PostgresListing list(const std::string& database) const
    {
        PostgresListing listing;
        try {
            listing.tables = listPostgresTables(host, port, user, password, sslMode, database);
        } catch (...) {
            listing.failure = std::current_exception();
        }
        return listing;
    }
};

// Every database's tables, in the order of `databases`. Each database is
// listed over a connection of its own, a few at once: a server of several
// databases is listed in about the time of its largest. The bootstrap
// database's listing was started early, while the databases were listed.
std::vector<PostgresListing> listEveryDatabase(const PostgresLogin& login, const std::vector<std::string>& databases,
    const std::string& bootstrap, std::future<PostgresListing> early)
{
    // Sized up front: each thread writes only to its own elements, so the vector needs no lock as
    // long as it does not grow.
    std::vector<PostgresListing> listings(databases.size());
    // Positions, not names, so that results land in the order of `databases`. For {a, postgres, b}
    // with the bootstrap postgres this is {0, 2}, and position 1 is filled at the end.
    std::vector<size_t> others;
    for (size_t at = 0; at < databases.size(); ++at)
        if (databases[at] != bootstrap)
            others.push_back(at);
    // Hands out each position of `others` once. A thread that finishes a small database takes the
    // next one, so a large one does not hold up the rest.
    std::atomic<size_t> next = 0;
    const auto listSome = [&] {
        for (size_t each = next++; each < others.size(); each = next++)
            listings[others[each]] = login.list(databases[others[each]]);
    };
    std::vector<std::jthread> helpers;
    // The calling thread works too, so the count starts at 1. Five other databases give two
    // helpers and three listings at a time, one database gives no helper; the early bootstrap
    // listing may still be running beside them.
    for (size_t helper = 1; helper < std::min<size_t>(others.size(), 3); ++helper)
        helpers.emplace_back(listSome);
    listSome();
    // Destroying a jthread joins it, so all the results are in before they are read below.
    helpers.clear();
    // Waits for the early listing. Its failure is inside the result, and the result is dropped if
    // the bootstrap database is not among those listed.
    PostgresListing bootstrapListing = early.get();
    for (size_t at = 0; at < databases.size(); ++at)
        if (databases[at] == bootstrap)
            listings[at] = std::move(bootstrapListing);
    return listings;
}

// The row that stands for a database without tables (or whose tables could
// not be listed), so that the database still shows.
MonitorTableResult postgresPlaceholder(const QString& host, qint64 port, const QString& sslMode, const QString& listed)
{
    // Host "h", port 5432 and database "sales" give the identifier
    // "postgres-placeholder-h-5432-sales". The name, schema and table are empty, which sets the
    // row apart from a real table.
    return {QStringLiteral("postgres-placeholder-%1-%2-%3").arg(host).arg(port).arg(listed), QString(),
        {{QStringLiteral("host"), host}, {QStringLiteral("port"), QString::number(port)},
            {QStringLiteral("sslMode"), sslMode}, {QStringLiteral("database"), listed},
            {QStringLiteral("catalog"), listed}, {QStringLiteral("schema"), QString()},
            {QStringLiteral("table"), QString()}, {QStringLiteral("tableType"), QString()}}};
}

// A server lists tens of thousands of tables: texts that repeat from row to
// row (server, catalog, schema, kind) are made once and shared, and each
// identifier is its schema's shared prefix and the name.
void appendPostgresTables(std::vector<MonitorTableResult>& rows, const std::vector<PostgresTableResult>& tables,
    const QString& sslMode, const QString& listed)
{
    Interned hosts;
    Interned ports;
    Interned catalogs;
    Interned schemas;
    Interned kinds;
    // The addresses of the four texts the current prefix was made from. They start as null, so the
    // first row always builds a prefix.
    std::array<const QString*, 4> prefixOf{};
    QString prefix;
    rows.reserve(rows.size() + tables.size());
    for (const PostgresTableResult& table : tables) {
        const QString& tableHost = hosts(table.host);
        const QString& tablePort = ports(std::to_string(table.port));
        const QString& catalog = catalogs(table.catalog);
        const QString& schema = schemas(table.schemaName);
        // Compares addresses, not texts, which works only because each field has its own Interned
        // that outlives the loop. The prefix is rebuilt only when the server, catalog or schema
        // changes.
        if (const std::array<const QString*, 4> parts{&tableHost, &tablePort, &catalog, &schema}; parts != prefixOf) {
            // The identifier's parts as PostgresTableResult::id joins them.
            prefix = tableHost + u'-' + tablePort + u'-' + catalog + u'-' + schema + u'-';
            prefixOf = parts;
        }
        const QString name = QString::fromUtf8(table.table.data(), qsizetype(table.table.size()));
        // With the prefix "h-5432-sales-public-" the table "orders" gets the identifier
        // "h-5432-sales-public-orders". `listed` is the database that was asked, while the catalog
        // comes from the row itself.
        rows.push_back({prefix + name, name,
            {{QStringLiteral("host"), tableHost}, {QStringLiteral("port"), tablePort},
                {QStringLiteral("sslMode"), sslMode}, {QStringLiteral("database"), listed},
                {QStringLiteral("catalog"), catalog}, {QStringLiteral("schema"), schema},
                {QStringLiteral("table"), name}, {QStringLiteral("tableType"), kinds(table.tableType)}}});
    }
}

} // namespace

// Uses no member of the account, only its arguments. A missing login gives an empty result, while
// a port out of range or a failed listing of the databases throws. The failure of a single
// database only costs its tables.
std::vector<MonitorTableResult> PostgresAccount::listTables(
    const QVariantHash& values, const SecretReader& secrets, ListingNotes& notes)
{
    const std::optional<QString> host = textOf(values, "host");
    const qint64 port = integerOf(values, "port");
    const QString sslMode = textOf(values, "sslMode").value_or(QStringLiteral("prefer"));
    QString database = textOf(values, "database").value_or(QString());
    if (database.isEmpty())
        database = QStringLiteral("postgres");
    const std::optional<std::string> user = secrets(QStringLiteral("user_"));
    const std::optional<std::string> password = secrets(QStringLiteral("password_"));
    if (!host || !user || !password) {
        qCInfo(lcAccounts) << "[PostgresMonitor] ABORT — missing credentials (user/password/host)";
        return {};
    }
    // Noted before the first call that can fail, because the failure texts below are made with
    // notes.secrets.
    notes.secrets.push_back(*user);
    notes.secrets.push_back(*password);
    if (!isValidPort(port))
        throw VornError(("The PostgreSQL port " + QString::number(port) + " is outside 0 to 65535.").toStdString());
    qCDebug(lcAccounts).noquote() << "[PostgresMonitor] bootstrap database =" << database;
    const PostgresLogin login{host->toStdString(), uint16_t(port), *user, *password, sslMode.toStdString()};
    // The bootstrap database is nearly always one of those listed: its tables
    // are listed while the databases are (and left unused when it is not).
    const std::string bootstrap = database.toStdString();
    // `login` is captured by reference, so it must be declared before the future. The destructor
    // of a future from std::async waits for its task, so the task cannot outlive `login` even when
    // the next call throws.
    std::future<PostgresListing> early
        = std::async(std::launch::async, [&login, bootstrap] { return login.list(bootstrap); });
    std::vector<std::string> databases;
    try {
        databases = listPostgresDatabases(login.host, login.port, login.user, login.password, login.sslMode, bootstrap);
    } catch (const std::exception& failure) {
        qCInfo(lcAccounts).noquote() << "[PostgresMonitor] listPostgresDatabases THREW:"
                                     << failureText(failure, notes.secrets);
        // Without the names there is nothing to go through, so this failure goes to the caller
        // after the log line.
        throw;
    }
    qCDebug(lcAccounts).noquote() << "[PostgresMonitor] listPostgresDatabases returned" << databases.size() << "databases";
    const std::vector<PostgresListing> listings = listEveryDatabase(login, databases, bootstrap, std::move(early));
    std::vector<MonitorTableResult> rows;
    size_t placeholders = 0;
    for (size_t at = 0; at < databases.size(); ++at) {
        const QString listed = QString::fromStdString(databases[at]);
        const std::vector<PostgresTableResult>& tables = listings[at].tables;
        try {
            // Rethrown only to get at the text of the stored exception. One that is not a
            // std::exception is not caught here and leaves the method.
            if (listings[at].failure)
                std::rethrow_exception(listings[at].failure);
        } catch (const std::exception& failure) {
            const QString text = failureText(failure, notes.secrets);
            qCInfo(lcAccounts).noquote() << "[PostgresMonitor] [" + listed + "] listPostgresTables THREW:" << text
                                         << "— emitting placeholder";
            // The database is skipped but not silently: the reason goes to the caller beside the
            // placeholder row.
            notes.skippedFailures.append(text);
            rows.push_back(postgresPlaceholder(*host, port, sslMode, listed));
            ++placeholders;
            continue;
        }
        if (tables.empty()) {
            qCDebug(lcAccounts).noquote() << "[PostgresMonitor] [" + listed + "] EMPTY — emitting placeholder";
            rows.push_back(postgresPlaceholder(*host, port, sslMode, listed));
            ++placeholders;
            continue;
        }
        qCDebug(lcAccounts).noquote() << "[PostgresMonitor] [" + listed + "] listPostgresTables returned" << tables.size()
                                     << "tables";
        appendPostgresTables(rows, tables, sslMode, listed);
    }
    // Each placeholder is one row, so the difference is the number of real tables: ten tables, one
    // empty and one failed database make 12 rows, 2 placeholders and 10 real tables.
    qCDebug(lcAccounts).noquote() << "[PostgresMonitor] DONE — total results=" << rows.size()
                                 << ", placeholders=" << placeholders << ", real tables=" << rows.size() - placeholders;
    return rows;
}

// ClickHouse --------------------------------------------------------------

ClickHouseAccount::ClickHouseAccount(const QString& id, const QString& externalAccountId, AccountsContext& context)
    : AccountKindObject(AccountType::clickHouse, id, externalAccountId, context)
{
}

AccountStatus ClickHouseAccount::status() const
{
    return statusFromSecrets({"user_", "password_"});
}

void ClickHouseAccount::connect(const QString& host, qint64 port, const QString& user, const QString& password,
    bool useSsl, ConnectionCompletion completion)
{
    // As in the PostgreSQL test, the range is checked before the port is narrowed to 16 bits.
    if (!isValidPort(port)) {
        failLater(this, std::move(completion), portProblem());
        return;
    }
    AccountsContext* owner = context();
    if (!owner) {
        failLater(this, std::move(completion), tr("The account was removed."));
        return;
    }
    setConnecting(true);
    owner->runInBackground(this, [this, host, port, user, password, useSsl, completion]() -> std::function<void()> {
        // This check answers only yes or no, so the text for a refusal is put together below from
        // the host and port.
        const bool accepted = validateClickHouseConnection(
            host.toStdString(), uint16_t(port), user.toStdString(), password.toStdString(), useSsl);
        return [this, host, port, user, password, useSsl, completion, accepted] {
            QString problem;
            if (!accepted)
                problem = tr("ClickHouse did not answer at %1:%2 with this user and password.").arg(host).arg(port);
            else
                problem = storeConnection(*this,
                    {{QStringLiteral("host"), host}, {QStringLiteral("port"), port}, {QStringLiteral("use_ssl"), useSsl}},
                    user, password);
            setConnecting(false);
            if (completion)
                completion(problem);
        };
    });
}

void ClickHouseAccount::reconnect()
{
    const std::optional<QString> host = this->host();
    reconnectWithStoredLogin(*this, host.has_value(),
        [this, host = host.value_or(QString()), port = port(), useSsl = useSsl()](const QString& user, const QString& password) {
            // Only a failure is handed on; a success ends here.
            connect(host, port, user, password, useSsl, [this](const QString& problem) {
                ExternalAccount* tested = externalAccount();
                if (!tested)
                    return;
                // Set after a success as well, when the empty text clears the last failure.
                tested->setStatusMessage(problem);
                if (!problem.isEmpty())
                    tested->handleConnectionResult(false);
            });
        });
}

std::vector<MonitorTableResult> ClickHouseAccount::listTables(
    const QVariantHash& values, const SecretReader& secrets, ListingNotes& notes)
{
    qCDebug(lcAccounts) << "START CLICKHOUSE MONITOR";
    const std::optional<QString> host = textOf(values, "host");
    const qint64 port = integerOf(values, "port");
    const bool useSsl = booleanOf(values, "use_ssl");
    const std::optional<std::string> user = secrets(QStringLiteral("user_"));
    const std::optional<std::string> password = secrets(QStringLiteral("password_"));
    // An incomplete login means an empty listing, not an error.
    if (!host || !user || !password)
        return {};
    notes.secrets.push_back(*user);
    notes.secrets.push_back(*password);
    if (!isValidPort(port))
        throw VornError(("The ClickHouse port " + QString::number(port) + " is outside 0 to 65535.").toStdString());
    std::vector<MonitorTableResult> rows;
    // One call covers the whole server, so there are no placeholders here, and an exception from
    // it goes straight to the caller. The schema of a result is what the row calls its database.
    for (const ClickHouseTableResult& table :
        listClickHouseTables(host->toStdString(), uint16_t(port), *user, *password, useSsl))
        rows.push_back({QString::fromStdString(table.id()), QString::fromStdString(table.table),
            {{QStringLiteral("host"), QString::fromStdString(table.host)},
                {QStringLiteral("port"), QString::number(table.port)},
                {QStringLiteral("database"), QString::fromStdString(table.schema)},
                {QStringLiteral("table"), QString::fromStdString(table.table)},
                {QStringLiteral("size"), QString::number(table.properties.dataLength)}}});
    return rows;
}

// MotherDuck --------------------------------------------------------------

MotherDuckAccount::MotherDuckAccount(const QString& id, const QString& externalAccountId, AccountsContext& context)
    : AccountKindObject(AccountType::motherDuck, id, externalAccountId, context)
{
}

AccountStatus MotherDuckAccount::status() const
{
    return statusFromSecrets({"token_"});
}

void MotherDuckAccount::connect(const QString& token, ConnectionCompletion completion)
{
    // There is no port to check, so a missing context is the only early failure.
    AccountsContext* owner = context();
    if (!owner) {
        failLater(this, std::move(completion), tr("The account was removed."));
        return;
    }
    setConnecting(true);
    owner->runInBackground(this, [this, token, completion]() -> std::function<void()> {
        QString problem;
        try {
            if (!validateMotherDuckToken(token.toStdString()))
                problem = tr("MotherDuck did not accept the token.");
        } catch (const std::exception& failure) {
            problem = failureText(failure, {token.toStdString()});
        }
        return [this, token, completion, problem]() mutable {
            if (problem.isEmpty()) {
                // Stored only after the token was accepted, and saved only if the write went well;
                // a failure of either becomes the problem reported.
                problem = setSecureValue(token, QStringLiteral("token_"), false).problem;
                if (AccountsContext* current = context(); current && problem.isEmpty())
                    current->saveAccountsStore(&problem);
            }
            setConnecting(false);
            // The status message is set here for every caller, whereas the other two kinds leave
            // it to the completion that reconnect() passes.
            if (ExternalAccount* account = externalAccount())
                account->setStatusMessage(problem);
            if (completion)
                completion(problem);
        };
    });
}

std::vector<MonitorTableResult> MotherDuckAccount::listTables(
    const QVariantHash&, const SecretReader& secrets, ListingNotes& notes)
{
    qCDebug(lcAccounts) << "START MOTHERDUCK MONITOR";
    // A missing token does not end the listing early as a missing login does for the other kinds;
    // the call below gets an empty text instead.
    const std::string token = secrets(QStringLiteral("token_")).value_or(std::string());
    notes.secrets.push_back(token);
    std::vector<MonitorTableResult> rows;
    for (const MotherDuckTable& table : listMotherDuckTables(token)) {
        // Schema and table are optional and are dereferenced below, so entries lacking either are
        // left out, as are tables with an empty name. A database without tables therefore gets no
        // row.
        if (!table.schema || !table.table || table.table->empty())
            continue;
        rows.push_back({QString::fromStdString(table.id()), QString::fromStdString(*table.table),
            {{QStringLiteral("database"), QString::fromStdString(table.database)},
                {QStringLiteral("schema"), QString::fromStdString(*table.schema)},
                {QStringLiteral("table"), QString::fromStdString(*table.table)}}});
    }
    return rows;
}

} // namespace vorn
