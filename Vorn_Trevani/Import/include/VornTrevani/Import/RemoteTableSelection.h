#pragma once
// Choosing one cached table of a remote service: the cached rows of the
// service's accounts grouped into levels (TablesData: account → level 2 →
// level 3 → tables), and the chooser's state over them (TableChooser): the
// account and region pop-ups, the database (and, for PostgreSQL, schema)
// column, the table column, the current choice at each level, whether Open
// is enabled, and the last opened table remembered per service.
//
// The levels by service: BigQuery region → dataset, Athena region →
// database, ClickHouse host → database, MotherDuck "default" → database (one
// account "MotherDuck"), PostgreSQL database → schema (the chooser shows the
// database as a column). Names are shown and chosen in ascending order;
// choosing at one level resets the levels below to their first entry, the
// table to none.
//
// Everything reads only what it was given: never the store, a service or
// the engine. Main thread only (the grouping is a pure function: any thread).

#include "VornTrevani/Accounts/MonitorTableResult.h"
#include "VornTrevani/Import/SourceCategory.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

class QSettings;

namespace vorn {

// The account of a cached row, as the sheets need it.
struct RemoteAccountSnapshot {
    QString id;
    std::optional<QString> name;
    bool hasKindObject = false; // the row of its kind (googleAccount, postgresAccount, …)
    std::optional<QString> host; // ClickHouse, PostgreSQL
    qint64 port = 0;
    bool useSsl = false;
    std::optional<QString> sslMode; // PostgreSQL; none when unset
};

// The account kind whose cached rows a service's sheet reads.
[[nodiscard]] AccountType remoteAccountType(SourceCategory category);

template <class Leaf>
using TableLevels = std::map<QString, std::map<QString, std::map<QString, std::vector<Leaf>>>>;

struct TablesData {
    std::map<QString, QString> accountNameIdMapping;
    std::map<QString, QString> accountNameCatalogMapping;
    // The names of each leaf in the order the rows were read; a name listed
    // by several rows is there as often.
    TableLevels<QString> tableMapping;
    TableLevels<ExternalTableResult> externalTableMapping;
};

// The rows of one service's sheet grouped as that service groups them; rows
// that lack what the grouping needs are left out. `trace`, when given,
// receives the PostgreSQL sheet's account of its grouping, one line per
// event (nothing for the other services).
[[nodiscard]] TablesData groupCachedTables(SourceCategory sheet, const std::vector<ExternalTableResult>& rows,
    const std::map<QString, RemoteAccountSnapshot>& accounts, QStringList* trace = nullptr);

// One row of the database (or schema) column.
struct DatabaseListItem {
    QString name;
    int numberOfTables = 0;
    bool operator==(const DatabaseListItem&) const = default;
};

class TableChooser final : public QObject {
    Q_OBJECT

public:
    // Builds the levels and applies the initial selection: the remembered
    // table of `sourceType` when the listing still has it, else the first
    // entries (for PostgreSQL the first database that has tables).
    TableChooser(TablesData data, SourceCategory sourceType, QSettings* settings = nullptr, QObject* parent = nullptr);

    [[nodiscard]] SourceCategory sourceType() const noexcept { return m_sourceType; }
    [[nodiscard]] bool isPostgres() const noexcept { return m_sourceType == SourceCategory::postgres; }
    [[nodiscard]] const TablesData& data() const noexcept { return m_data; }
    // "lastSelectedTableSource." and the service's name ("…Postgres").
    [[nodiscard]] QString lastSelectionKey() const;

    // The pop-ups: each shown only when it has two entries or more, decided
    // once at construction (the region row when any account has two regions).
    [[nodiscard]] bool showsAccountPicker() const noexcept { return m_showsAccounts; }
    [[nodiscard]] bool showsRegionPicker() const noexcept { return m_showsRegions; }
    [[nodiscard]] QStringList accounts() const;
    [[nodiscard]] QStringList regions() const;
    // The database column (for PostgreSQL: the databases, each counting the
    // tables of all its schemas), and PostgreSQL's schema column.
    [[nodiscard]] const std::vector<DatabaseListItem>& databases() const noexcept { return m_databases; }
    [[nodiscard]] const std::vector<DatabaseListItem>& schemas() const noexcept { return m_schemas; }
    [[nodiscard]] const QStringList& tables() const noexcept { return m_tables; }

    [[nodiscard]] const std::optional<QString>& currentAccount() const noexcept { return m_account; }
    [[nodiscard]] const std::optional<QString>& currentRegion() const noexcept { return m_region; }
    [[nodiscard]] const std::optional<QString>& currentDatabase() const noexcept { return m_database; }
    [[nodiscard]] const std::optional<QString>& currentTable() const noexcept { return m_table; }
    // The row the database column shows selected (PostgreSQL: the database,
    // i.e. currentRegion), and the schema column's.
    [[nodiscard]] std::optional<QString> selectedDatabaseRow() const;
    [[nodiscard]] std::optional<QString> selectedSchemaRow() const;
    [[nodiscard]] bool isOpenEnabled() const noexcept { return m_table.has_value(); }

    // The user's choices; a name the level does not list is ignored.
    void selectAccount(const QString& account);
    void selectRegion(const QString& region);
    // The database column (for PostgreSQL the database itself).
    void selectDatabase(const QString& name);
    // PostgreSQL's schema column.
    void selectSchema(const QString& name);
    // A table of the current list, or none (the list lost its selection).
    void selectTable(const std::optional<QString>& table);

    // The first cached row of the chosen table, after remembering the
    // choice; none (nothing remembered) when the choice is incomplete, the
    // account lacks its mappings, or no row has that table.
    std::optional<ExternalTableResult> openSelectedTable();

signals:
    // Any level, list or the choice changed.
    void changed();

private:
    bool restoreLastSelection();
    void applyInitialSelection();
    void loadDatabases();
    void loadPostgresDatabases();
    void loadSchemas();
    void loadTableList();
    [[nodiscard]] QSettings& settings() const;

    TablesData m_data;
    SourceCategory m_sourceType;
    QSettings* m_settings;
    bool m_showsAccounts = false;
    bool m_showsRegions = false;
    std::optional<QString> m_account;
    std::optional<QString> m_region;
    std::optional<QString> m_database;
    std::optional<QString> m_table;
    std::vector<DatabaseListItem> m_databases;
    std::vector<DatabaseListItem> m_schemas;
    QStringList m_tables;
};

} // namespace vorn
