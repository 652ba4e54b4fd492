/*
 * Groups cached table rows into nested maps and tracks the table chosen in them. groupCachedTables
 * fills two parallel trees under the same three keys, one of names and one of full rows.
 * TableChooser walks the name tree: a choice at one level reloads the lists below it and clears
 * the table. openSelectedTable follows the same keys through the row tree and stores the choice
 * for next time. Postgres levels are account, database and schema instead of account, region and
 * database, so there m_region holds a database and m_database a schema.
 */
#include "VornTrevani/Import/RemoteTableSelection.h"

#include <QSettings>
#include <QVariantMap>

#include <algorithm>

namespace vorn {

namespace {

const QString tracePrefix = QStringLiteral("[PostgresImportSheet.loadTables]");

// Lets the trace tell a missing value, shown as <nil>, from one that is present but empty.
QString orNil(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("<nil>");
}

// Returns the first entry with this name. An empty text is still returned as a value; nullopt
// means that the key is not there.
std::optional<QString> field(const ExternalTableResult& row, const char* key)
{
    for (const auto& [name, value] : row.result.data)
        if (name == QLatin1String(key))
            return value;
    return std::nullopt;
}

// Treats an empty name as missing, so a row that names no table fails the same test as one lacking
// a required key.
std::optional<QString> tableName(const ExternalTableResult& row)
{
    if (row.result.table.isEmpty())
        return std::nullopt;
    return row.result.table;
}

// Where one row goes: its keys at each level, its name, and the values of
// its account's two mappings.
struct Placement {
    QString account;
    // The level under the account: a region for BigQuery and Athena, the host for ClickHouse and
    // the fixed text "default" for MotherDuck.
    QString second;
    QString third;
    QString table;
    // Becomes the account's entry in accountNameIdMapping, and catalogValue its entry in
    // accountNameCatalogMapping, if this row is the first one placed under that account.
    QString idValue;
    QString catalogValue;
};

// Works out the keys for a row of any sheet but Postgres, which groupPostgres handles because it
// also lists databases that have no tables. A null account or a missing required value gives
// nullopt, and the caller then leaves the row out.
std::optional<Placement> placementOf(SourceCategory sheet, const ExternalTableResult& row, const RemoteAccountSnapshot* account)
{
    const std::optional<QString> table = tableName(row);
    const std::optional<QString> accountName = account ? account->name : std::nullopt;
    switch (sheet) {
    case SourceCategory::googleBigQuery: {
        const auto region = field(row, "region");
        const auto project = field(row, "projectId");
        const auto dataset = field(row, "dataset");
        if (!accountName || !region || !project || !dataset || !table)
            return std::nullopt;
        // The project has no level of its own in the tree, so it is kept through both account
        // mappings.
        return Placement{*accountName, *region, *dataset, *table, *project, *project};
    }
    case SourceCategory::awsAthena: {
        const auto region = field(row, "region");
        const auto catalog = field(row, "catalog");
        const auto database = field(row, "database");
        const auto accountId = field(row, "accountId");
        if (!accountName || !region || !catalog || !database || !accountId || !table)
            return std::nullopt;
        // The catalog is not a level either: tables of the same region and database are listed
        // together whatever their catalog, and the account mapping keeps the catalog of the first
        // row placed.
        return Placement{*accountName, *region, *database, *table, *accountId, *catalog};
    }
    case SourceCategory::clickhouse: {
        const auto host = field(row, "host");
        const auto database = field(row, "database");
        if (!accountName || !host || !database || !table)
            return std::nullopt;
        return Placement{*accountName, *host, *database, *table, *host, *host};
    }
    case SourceCategory::motherduck: {
        // Every account's rows under one account; the schema is required
        // but not a level of its own.
        const auto schema = field(row, "schema");
        const auto database = field(row, "database");
        if (!schema || !database || !table)
            return std::nullopt;
        const QString motherDuck = QStringLiteral("MotherDuck");
        // The account argument is not consulted here, so a MotherDuck row is listed even when its
        // account is unknown or has no name.
        return Placement{motherDuck, QStringLiteral("default"), *database, *table, motherDuck, motherDuck};
    }
    default: return std::nullopt;
    }
}

// Creates the levels that are missing on the way down, which makes it suited to inserting but not
// to testing whether a path exists.
template <class Leaf>
std::vector<Leaf>& leaf(TableLevels<Leaf>& levels, const Placement& at)
{
    return levels[at.account][at.second][at.third];
}

// Each account's databases, schemas and tables as grouped, in the trace.
void traceGroupedTables(const TablesData& data, QStringList& trace)
{
    for (const auto& [account, databases] : data.tableMapping) {
        trace.append(tracePrefix + QStringLiteral(" account=%1 \u2192 %2 databases").arg(account).arg(databases.size()));
        for (const auto& [database, schemas] : databases) {
            // Summed over the schemas: a database with 3 tables in one schema and 2 in another is
            // traced as 2 schemas, 5 tables. One known just from placeholder rows shows 0 and 0.
            size_t tables = 0;
            for (const auto& [schema, names] : schemas)
                tables += names.size();
            trace.append(tracePrefix
                + QStringLiteral("   db=%1 \u2192 %2 schemas, %3 tables").arg(database).arg(schemas.size()).arg(tables));
            for (const auto& [schema, names] : schemas) {
                QStringList quoted;
                for (const QString& table : names)
                    quoted.append(QLatin1Char('"') + table + QLatin1Char('"'));
                trace.append(tracePrefix
                    + QStringLiteral("     schema=%1 \u2192 %2 tables: [%3]")
                          .arg(schema)
                          .arg(names.size())
                          .arg(quoted.join(QStringLiteral(", "))));
            }
        }
    }
}

// Groups Postgres rows by account name, database and schema. Unlike the other sheets it keeps a
// database whose rows name no schema or table, and it counts what became of each row for the
// trace. A null trace skips the messages without changing the result.
TablesData groupPostgres(const std::vector<ExternalTableResult>& rows,
    const std::map<QString, RemoteAccountSnapshot>& accounts, QStringList* trace)
{
    TablesData data;
    int real = 0;
    int placeholders = 0;
    int skippedAccount = 0;
    int skippedDatabase = 0;
    for (size_t index = 0; index < rows.size(); ++index) {
        const ExternalTableResult& row = rows[index];
        const auto found = accounts.find(row.accountId);
        const RemoteAccountSnapshot* account = found != accounts.end() ? &found->second : nullptr;
        // Empty both when the account id is unknown and when the account has no name; the two
        // cases share one counter and one message.
        const std::optional<QString> name = account ? account->name : std::nullopt;
        const std::optional<QString> database = field(row, "database");
        const QString schema = field(row, "schema").value_or(QString());
        const QString table = tableName(row).value_or(QString());
        const QString rowLabel = QStringLiteral("   row[%1]").arg(index);
        if (trace)
            trace->append(tracePrefix + rowLabel + QStringLiteral(" account=") + orNil(name) + QStringLiteral(" database=")
                + orNil(database) + QStringLiteral(" schema=\"") + schema + QStringLiteral("\" table=\"") + table
                + QStringLiteral("\""));
        if (!name) {
            ++skippedAccount;
            if (trace)
                trace->append(tracePrefix + rowLabel + QStringLiteral(" SKIPPED \u2014 no account/name"));
            continue;
        }
        if (!database) {
            ++skippedDatabase;
            if (trace)
                trace->append(tracePrefix + rowLabel + QStringLiteral(" SKIPPED \u2014 no database in data dict"));
            continue;
        }
        // The account and its database are listed before the schema and the
        // table are looked at: an empty database stays visible.
        if (!data.tableMapping.count(*name)) {
            // Set for the first row of an account and then left alone: with rows for "shop" and
            // later "crm", both mappings stay at "shop".
            data.accountNameIdMapping[*name] = *database;
            data.accountNameCatalogMapping[*name] = *database;
        }
        auto& databases = data.tableMapping[*name][*database];
        auto& rowDatabases = data.externalTableMapping[*name][*database];
        // Either part missing makes the row a placeholder. By now both trees have the database
        // entry, so it can be listed with no schemas under it.
        if (schema.isEmpty() || table.isEmpty()) {
            ++placeholders;
            if (trace)
                trace->append(tracePrefix + rowLabel + QStringLiteral(" PLACEHOLDER \u2014 registered db=") + *database
                    + QStringLiteral(", no schema/table"));
            continue;
        }
        // Names and rows are appended together, so both trees hold the same tables in the same
        // order.
        databases[schema].push_back(table);
        rowDatabases[schema].push_back(row);
        ++real;
    }
    if (trace) {
        // A row ends in exactly one counter, so the four add up to rows.size(). Six rows, two
        // without an account name, one without a database and one without a schema, give real=2,
        // placeholders=1, skipped(no-account)=2, skipped(no-db)=1.
        trace->append(tracePrefix
            + QStringLiteral(" summary: real=%1, placeholders=%2, skipped(no-account)=%3, skipped(no-db)=%4")
                  .arg(real)
                  .arg(placeholders)
                  .arg(skippedAccount)
                  .arg(skippedDatabase));
        traceGroupedTables(data, *trace);
    }
    return data;
}

// The names of a level, ascending (QString's order: by UTF-16 code unit).
template <class Map>
QStringList sortedKeys(const Map& map)
{
    QStringList keys;
    for (const auto& [key, value] : map)
        keys.append(key);
    return keys; // std::map keeps them ascending
}

} // namespace

// Athena has no case of its own: it reaches aws through the default, as does any category not
// named here.
AccountType remoteAccountType(SourceCategory category)
{
    switch (category) {
    case SourceCategory::googleBigQuery: return AccountType::google;
    case SourceCategory::clickhouse: return AccountType::clickHouse;
    case SourceCategory::motherduck: return AccountType::motherDuck;
    case SourceCategory::postgres: return AccountType::postgres;
    default: return AccountType::aws;
    }
}

// Builds both trees and the two account mappings from the cached rows. Rows that cannot be placed
// are dropped silently, except for Postgres, where the trace tells why. Accounts are keyed by
// name, so two accounts with the same name share one entry.
TablesData groupCachedTables(SourceCategory sheet, const std::vector<ExternalTableResult>& rows,
    const std::map<QString, RemoteAccountSnapshot>& accounts, QStringList* trace)
{
    if (sheet == SourceCategory::postgres) {
        if (trace)
            trace->append(tracePrefix + QStringLiteral(" accounts store returned %1 ExternalTableResult rows for Postgres")
                                            .arg(rows.size()));
        return groupPostgres(rows, accounts, trace);
    }
    TablesData data;
    for (const ExternalTableResult& row : rows) {
        const auto found = accounts.find(row.accountId);
        const std::optional<Placement> at
            = placementOf(sheet, row, found != accounts.end() ? &found->second : nullptr);
        if (!at)
            continue;
        // Has to come before the leaf calls, which create the account's entry and would make this
        // test fail for its first row too.
        if (!data.tableMapping.count(at->account)) {
            data.accountNameIdMapping[at->account] = at->idValue;
            data.accountNameCatalogMapping[at->account] = at->catalogValue;
        }
        leaf(data.tableMapping, *at).push_back(at->table);
        leaf(data.externalTableMapping, *at).push_back(row);
    }
    return data;
}

// Takes over the grouped data and settles the first selection before returning. No changed signal
// is emitted for it, so a view has to read the initial state itself.
TableChooser::TableChooser(TablesData data, SourceCategory sourceType, QSettings* settings, QObject* parent)
    : QObject(parent)
    , m_data(std::move(data))
    , m_sourceType(sourceType)
    , m_settings(settings)
{
    const QStringList names = accounts();
    m_showsAccounts = names.size() >= 2;
    // Decided once, for every account: when any account lists tables in two
    // regions or more, the row is there, so that another account's regions
    // can be reached after switching to it. Switching refills the pop-up.
    if (!isPostgres())
        m_showsRegions = std::ranges::any_of(
            names, [this](const QString& name) { return m_data.tableMapping.at(name).size() >= 2; });
    applyInitialSelection();
}

// Uses the QSettings handed to the constructor, which is not owned here, or else one shared
// default instance. That instance is built on the first call, so the application's organization
// and name need to be set by then.
QSettings& TableChooser::settings() const
{
    static QSettings application;
    return m_settings ? *m_settings : application;
}

// The source type is part of the key, so the last choice in one kind of sheet does not overwrite
// another's.
QString TableChooser::lastSelectionKey() const
{
    return QStringLiteral("lastSelectedTableSource.") + rawValue(m_sourceType);
}

QStringList TableChooser::accounts() const
{
    return sortedKeys(m_data.tableMapping);
}

// Empty for Postgres, because the level below the account holds databases there, and these are
// listed through m_databases.
QStringList TableChooser::regions() const
{
    if (isPostgres() || !m_account)
        return {};
    const auto found = m_data.tableMapping.find(*m_account);
    return found == m_data.tableMapping.end() ? QStringList() : sortedKeys(found->second);
}

// Gives the database to highlight whichever field holds it. With selectedSchemaRow it hides from
// callers that Postgres keeps its database in m_region and its schema in m_database.
std::optional<QString> TableChooser::selectedDatabaseRow() const
{
    return isPostgres() ? m_region : m_database;
}

std::optional<QString> TableChooser::selectedSchemaRow() const
{
    return isPostgres() ? m_database : std::nullopt;
}

// Brings back the selection saved by openSelectedTable if its whole path is still listed. Every
// check is made before a member is changed, so returning false leaves the chooser as it was.
bool TableChooser::restoreLastSelection()
{
    const QVariantMap stored = settings().value(lastSelectionKey()).toMap();
    const auto text = [&](const char* key) -> std::optional<QString> {
        const QVariant value = stored.value(QLatin1String(key));
        // A missing key gives an invalid QVariant, and a value of another type is refused instead
        // of being converted to text.
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    };
    const auto account = text("account");
    const auto region = text("region");
    const auto database = text("database");
    const auto table = text("table");
    if (!account || !region || !database || !table)
        return false;
    const auto a = m_data.tableMapping.find(*account);
    if (a == m_data.tableMapping.end())
        return false;
    const auto r = a->second.find(*region);
    if (r == a->second.end())
        return false;
    const auto d = r->second.find(*database);
    if (d == r->second.end() || std::find(d->second.begin(), d->second.end(), *table) == d->second.end())
        return false;
    m_account = account;
    // The order matters because each load picks a default for the levels below and clears the
    // table. The stored value is therefore put in after the load that would overwrite it, and the
    // table comes last.
    if (isPostgres()) {
        loadPostgresDatabases();
        m_region = region;
        loadSchemas();
    } else {
        m_region = region;
        loadDatabases();
    }
    m_database = database;
    loadTableList();
    m_table = table;
    return true;
}

// Falls back to the first account by name when nothing can be restored. With no accounts at all,
// the selection stays unset.
void TableChooser::applyInitialSelection()
{
    if (restoreLastSelection())
        return;
    const QStringList names = accounts();
    if (names.isEmpty())
        return;
    // Set first, since regions() and the load methods look up their entries through m_account.
    m_account = names.front();
    if (isPostgres()) {
        loadPostgresDatabases();
        return;
    }
    const QStringList levels = regions();
    m_region = levels.isEmpty() ? std::nullopt : std::optional<QString>(levels.front());
    loadDatabases();
}

// Refills the database list for the current account and region, selects the first database and
// loads its tables. If there is none, the selection and the table list below are cleared so that
// nothing from the previous region remains.
void TableChooser::loadDatabases()
{
    m_databases.clear();
    m_table.reset();
    if (m_account && m_region) {
        const auto a = m_data.tableMapping.find(*m_account);
        if (a != m_data.tableMapping.end()) {
            const auto r = a->second.find(*m_region);
            if (r != a->second.end())
                for (const auto& [name, tables] : r->second)
                    m_databases.push_back({name, int(tables.size())});
        }
    }
    if (m_databases.empty()) {
        m_database.reset();
        m_tables.clear();
        return;
    }
    m_database = m_databases.front().name;
    loadTableList();
}

// Refills the Postgres database list, with each count summed over the schemas, then picks a
// database and continues with loadSchemas.
void TableChooser::loadPostgresDatabases()
{
    m_databases.clear();
    m_table.reset();
    if (m_account) {
        const auto a = m_data.tableMapping.find(*m_account);
        if (a != m_data.tableMapping.end())
            for (const auto& [database, schemas] : a->second) {
                int total = 0;
                for (const auto& [schema, tables] : schemas)
                    total += int(tables.size());
                m_databases.push_back({database, total});
            }
    }
    if (m_databases.empty()) {
        m_region.reset();
        m_database.reset();
        m_schemas.clear();
        m_tables.clear();
        return;
    }
    const auto withTables = std::find_if(
        m_databases.begin(), m_databases.end(), [](const DatabaseListItem& item) { return item.numberOfTables > 0; });
    // Prefers a database that has tables: with "app" at 0 and "shop" at 3, "shop" is opened
    // although "app" sorts first. When no database has tables, the first one is taken.
    m_region = (withTables != m_databases.end() ? *withTables : m_databases.front()).name;
    loadSchemas();
}

// Refills the schema list for the database held in m_region and selects the first schema. A
// database known just from placeholder rows has no schemas, so schema and tables end up empty
// while the database stays selected.
void TableChooser::loadSchemas()
{
    m_schemas.clear();
    m_table.reset();
    if (m_account && m_region) {
        const auto a = m_data.tableMapping.find(*m_account);
        if (a != m_data.tableMapping.end()) {
            const auto d = a->second.find(*m_region);
            if (d != a->second.end())
                for (const auto& [schema, tables] : d->second)
                    m_schemas.push_back({schema, int(tables.size())});
        }
    }
    if (m_schemas.empty()) {
        m_database.reset();
        m_tables.clear();
        return;
    }
    m_database = m_schemas.front().name;
    loadTableList();
}

// Rebuilds the table list from the three keys above it and leaves no table selected. A key that is
// unset or no longer found results in an empty list.
void TableChooser::loadTableList()
{
    m_tables.clear();
    m_table.reset();
    if (!m_account || !m_region || !m_database)
        return;
    const auto a = m_data.tableMapping.find(*m_account);
    if (a == m_data.tableMapping.end())
        return;
    const auto r = a->second.find(*m_region);
    if (r == a->second.end())
        return;
    const auto d = r->second.find(*m_database);
    if (d == r->second.end())
        return;
    for (const QString& name : d->second)
        m_tables.append(name);
    // Ascending, a name listed twice kept twice.
    std::stable_sort(m_tables.begin(), m_tables.end());
}

// Ignores an unknown account without a signal. Choosing the current account again is not ignored:
// it returns the levels below to their defaults and emits changed.
void TableChooser::selectAccount(const QString& account)
{
    if (!m_data.tableMapping.count(account))
        return;
    m_account = account;
    m_table.reset();
    if (isPostgres()) {
        loadPostgresDatabases();
    } else {
        const QStringList levels = regions();
        m_region = levels.isEmpty() ? std::nullopt : std::optional<QString>(levels.front());
        loadDatabases();
    }
    emit changed();
}

// Has no effect for Postgres, where m_region belongs to selectDatabase.
void TableChooser::selectRegion(const QString& region)
{
    if (isPostgres() || !regions().contains(region))
        return;
    m_region = region;
    loadDatabases();
    emit changed();
}

void TableChooser::selectDatabase(const QString& name)
{
    const auto listed = std::find_if(
        m_databases.begin(), m_databases.end(), [&](const DatabaseListItem& item) { return item.name == name; });
    if (listed == m_databases.end())
        return;
    if (isPostgres()) {
        m_region = name;
        // The old schema belongs to the previous database; loadSchemas then picks the first one of
        // the new database.
        m_database.reset();
        loadSchemas();
    } else {
        m_database = name;
        loadTableList();
    }
    emit changed();
}

void TableChooser::selectSchema(const QString& name)
{
    const auto listed = std::find_if(
        m_schemas.begin(), m_schemas.end(), [&](const DatabaseListItem& item) { return item.name == name; });
    if (!isPostgres() || listed == m_schemas.end())
        return;
    m_database = name;
    loadTableList();
    emit changed();
}

// Passing nullopt clears the choice. A name not in the current list is ignored, and a repeated
// choice emits nothing, so a view may echo the selection back without starting a loop.
void TableChooser::selectTable(const std::optional<QString>& table)
{
    if (table && !m_tables.contains(*table))
        return;
    if (m_table == table)
        return;
    m_table = table;
    emit changed();
}

// Returns the full cached row behind the selected table and remembers the selection for
// restoreLastSelection. Gives nullopt, and saves nothing, if the selection is incomplete or its
// path is not found.
std::optional<ExternalTableResult> TableChooser::openSelectedTable()
{
    if (!m_account || !m_region || !m_database || !m_table || !m_data.accountNameIdMapping.count(*m_account)
        || !m_data.accountNameCatalogMapping.count(*m_account))
        return std::nullopt;
    const auto a = m_data.externalTableMapping.find(*m_account);
    if (a == m_data.externalTableMapping.end())
        return std::nullopt;
    const auto r = a->second.find(*m_region);
    if (r == a->second.end())
        return std::nullopt;
    const auto d = r->second.find(*m_database);
    if (d == r->second.end())
        return std::nullopt;
    // Matches by name, so where a name is listed twice under the same keys, either entry opens the
    // first row that was grouped.
    const auto row = std::find_if(d->second.begin(), d->second.end(),
        [&](const ExternalTableResult& candidate) { return candidate.result.table == *m_table; });
    if (row == d->second.end())
        return std::nullopt;
    // These four keys are the ones restoreLastSelection reads, so both places must change
    // together. For Postgres, "region" stores the database and "database" the schema.
    settings().setValue(lastSelectionKey(),
        QVariantMap{{QStringLiteral("account"), *m_account}, {QStringLiteral("region"), *m_region},
            {QStringLiteral("database"), *m_database}, {QStringLiteral("table"), *m_table}});
    return *row;
}

} // namespace vorn
