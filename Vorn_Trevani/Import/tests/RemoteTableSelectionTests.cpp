// The remote import sheets without their windows: the cached rows grouped
// per service, the PostgreSQL sheet's trace, the chooser's levels and its
// remembered table, the source each service builds from a chosen row (names
// with quotes, dots and other scripts kept exactly), and the catalog columns'
// models.

#include "VornTrevani/Import/CatalogListModels.h"
#include "VornTrevani/Import/RemoteTableImport.h"
#include "VornTrevani/Import/RemoteTableSelection.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Values arrive as QString, so a plain literal such as "dätä" is read as UTF-8, while the keys and
// the kind go through Latin-1 and must stay ASCII. The pairs keep the order given, which lets
// tests read them by position: with host, database, table, data.at(2) is the table pair.
ExternalTableResult row(const QString& account, const char* kind, const QString& table,
    std::initializer_list<std::pair<const char*, QString>> data)
{
    // The id is derived from the table name alone, so two rows for the same table name also share
    // an id; rows that must be told apart have to differ in their data.
    ExternalTableResult made{account, QString::fromLatin1(kind), {QStringLiteral("id-") + table, table, {}}};
    for (const auto& [key, value] : data)
        made.result.data.append({QString::fromLatin1(key), value});
    return made;
}

// Keys the snapshots by account id, the value that row() puts in its account field; the second
// string is the display name under which grouped tables appear. The remaining fields are the same
// for each account, so this suits grouping tests and not those that check connection details.
std::map<QString, RemoteAccountSnapshot> named(std::initializer_list<std::pair<QString, QString>> accounts)
{
    std::map<QString, RemoteAccountSnapshot> out;
    for (const auto& [id, name] : accounts)
        out[id] = RemoteAccountSnapshot{id, name, true, QStringLiteral("db.example"), 5432, false, std::nullopt};
    return out;
}

// Joins name and table count as "road:2", so that one list comparison checks the order, the names
// and the counts together.
QStringList namesOf(const std::vector<DatabaseListItem>& items)
{
    QStringList out;
    for (const auto& item : items)
        out.append(QStringLiteral("%1:%2").arg(item.name).arg(item.numberOfTables));
    return out;
}

// Gives each test its own settings file in a temporary folder, so a table remembered by one test
// cannot steer the starting selection of another.
class RemoteTablesTest : public ::testing::Test {
protected:
    RemoteTablesTest()
        : settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
    }
    // Must stay declared before settings: members are initialised in this order, and the settings
    // path is taken from the folder. Destruction runs the other way, so QSettings writes its
    // pending changes while the folder still exists.
    QTemporaryDir folder;
    QSettings settings;
};

} // namespace

TEST(RemoteTableGrouping, EachServicePutsItsRowsAtItsLevels)
{
    // Both ids carry the name "Prod" because the grouped maps are keyed by name and not by id.
    // Rows of a1 and of a2 below are therefore both looked up under "Prod".
    const auto accounts = named({{QStringLiteral("a1"), QStringLiteral("Prod")}, {QStringLiteral("a2"), QStringLiteral("Prod")}});
    // BigQuery: region → dataset; two projects merge; the mappings are the first row's project.
    const TablesData bigQuery = groupCachedTables(SourceCategory::googleBigQuery,
        {row("a1", "Google", "orders", {{"projectId", "p1"}, {"region", "EU"}, {"dataset", "crm"}}),
            row("a1", "Google", "orders", {{"projectId", "p2"}, {"region", "EU"}, {"dataset", "crm"}}),
            row("a1", "Google", "lost", {{"projectId", "p1"}, {"dataset", "crm"}})},
        accounts);
    // Equal table names from p1 and p2 are both kept instead of being collapsed. The row "lost"
    // has no region and does not turn up in this list.
    EXPECT_EQ(bigQuery.tableMapping.at("Prod").at("EU").at("crm"), (std::vector<QString>{"orders", "orders"}));
    // The second row's p2 does not replace the project recorded from the first row.
    EXPECT_EQ(bigQuery.accountNameIdMapping.at("Prod"), QStringLiteral("p1"));
    // The full rows stand at the same positions as the names in tableMapping: entry 1 is the
    // second "orders", and its first data pair is projectId p2. This is where the project of a
    // merged row can still be found.
    EXPECT_EQ(bigQuery.externalTableMapping.at("Prod").at("EU").at("crm")[1].result.data.at(0).second, QStringLiteral("p2"));

    // Athena: region → database; the mappings are the account id and the catalog.
    const TablesData athena = groupCachedTables(SourceCategory::awsAthena,
        {row("a2", "Amazon Web Services", "t",
            {{"accountId", "42"}, {"region", "eu-west-1"}, {"catalog", "AwsDataCatalog"}, {"database", "shop"}})},
        accounts);
    EXPECT_EQ(athena.tableMapping.at("Prod").at("eu-west-1").at("shop"), std::vector<QString>{"t"});
    // The id is the row's accountId value, 42, and not the cache's own account key a2.
    EXPECT_EQ(athena.accountNameIdMapping.at("Prod"), QStringLiteral("42"));
    EXPECT_EQ(athena.accountNameCatalogMapping.at("Prod"), QStringLiteral("AwsDataCatalog"));

    // ClickHouse: host → database.
    const TablesData clickhouse = groupCachedTables(SourceCategory::clickhouse,
        {row("a1", "ClickHouse", "events", {{"host", "ch"}, {"database", "road"}, {"table", "events"}}),
            row("x", "ClickHouse", "orphan", {{"host", "ch"}, {"database", "road"}})},
        accounts);
    EXPECT_EQ(clickhouse.tableMapping.size(), 1u) << "a row whose account is unknown is left out";
    EXPECT_EQ(clickhouse.tableMapping.at("Prod").at("ch").at("road"), std::vector<QString>{"events"});

    // MotherDuck: every account under "MotherDuck" / "default"; the schema is needed but no level.
    const TablesData motherDuck = groupCachedTables(SourceCategory::motherduck,
        {row("a1", "MotherDuck", "t", {{"database", "md"}, {"schema", "s1"}, {"table", "t"}}),
            row("zz", "MotherDuck", "t", {{"database", "md"}, {"schema", "s2"}, {"table", "t"}}),
            row("a1", "MotherDuck", "u", {{"database", "md"}, {"table", "u"}})},
        accounts);
    // Unlike ClickHouse above, the unknown account "zz" is accepted here. Schemas s1 and s2 fold
    // into the one database, giving "t" twice, while "u" is dropped for want of a schema.
    EXPECT_EQ(motherDuck.tableMapping.at("MotherDuck").at("default").at("md"), (std::vector<QString>{"t", "t"}));
    EXPECT_EQ(motherDuck.accountNameIdMapping.at("MotherDuck"), QStringLiteral("MotherDuck"));
}

// For PostgreSQL the database takes the level that holds the region elsewhere, and the schema
// takes the database level. The four rows cover one case each: a real table, a placeholder, an
// account without a name and a row without a database.
TEST(RemoteTableGrouping, PostgresKeepsEmptyDatabasesAndTracesItsGrouping)
{
    std::map<QString, RemoteAccountSnapshot> accounts = named({{QStringLiteral("a1"), QStringLiteral("Warehouse")}});
    // The account is present in the map but has no name, which counts as no account since the
    // grouping has no key to file its rows under.
    accounts[QStringLiteral("nameless")] = RemoteAccountSnapshot{QStringLiteral("nameless"), std::nullopt, true};
    QStringList trace;
    const TablesData data = groupCachedTables(SourceCategory::postgres,
        {row("a1", "Postgres", "visits", {{"database", "main"}, {"schema", "public"}, {"table", "visits"}}),
            row("a1", "Postgres", "", {{"database", "empty"}, {"schema", ""}, {"table", ""}}),
            row("nameless", "Postgres", "x", {{"database", "main"}, {"schema", "public"}}),
            row("a1", "Postgres", "y", {{"schema", "public"}})},
        accounts, &trace);
    // The lookup with at() would throw if the database had not been registered, so this checks
    // both that "empty" exists and that it holds no schema.
    EXPECT_TRUE(data.tableMapping.at("Warehouse").at("empty").empty()) << "a placeholder keeps its database";
    EXPECT_EQ(data.tableMapping.at("Warehouse").at("main").at("public"), std::vector<QString>{"visits"});
    EXPECT_EQ(data.accountNameIdMapping.at("Warehouse"), QStringLiteral("main"));
    const QString p = QStringLiteral("[PostgresImportSheet.loadTables]");
    // The whole trace is compared, so wording, spacing and order all matter: row lines in input
    // order, then the summary, then the databases sorted by name. A missing value prints as <nil>
    // and an empty one as "". Rows 2 and 3 have no "table" key, yet x and y are printed, so that
    // name comes from the row itself. The four summary counts add up to the four rows.
    const QStringList expected{
        p + " accounts store returned 4 ExternalTableResult rows for Postgres",
        p + "   row[0] account=Warehouse database=main schema=\"public\" table=\"visits\"",
        p + "   row[1] account=Warehouse database=empty schema=\"\" table=\"\"",
        p + "   row[1] PLACEHOLDER \u2014 registered db=empty, no schema/table",
        p + "   row[2] account=<nil> database=main schema=\"public\" table=\"x\"",
        p + "   row[2] SKIPPED \u2014 no account/name",
        p + "   row[3] account=Warehouse database=<nil> schema=\"public\" table=\"y\"",
        p + "   row[3] SKIPPED \u2014 no database in data dict",
        p + " summary: real=1, placeholders=1, skipped(no-account)=1, skipped(no-db)=1",
        p + " account=Warehouse \u2192 2 databases",
        p + "   db=empty \u2192 0 schemas, 0 tables",
        p + "   db=main \u2192 1 schemas, 1 tables",
        p + "     schema=public \u2192 1 tables: [\"visits\"]",
    };
    EXPECT_EQ(trace, expected);
}

// Covers a fresh start with nothing remembered: account, region and database are filled in from
// the sorted lists, but the table is left for the user to pick.
TEST_F(RemoteTablesTest, ASingleAccountAndRegionShowNoPickersAndTheFirstEntriesAreChosen)
{
    const TablesData data = groupCachedTables(SourceCategory::clickhouse,
        {row("a1", "ClickHouse", "zeta", {{"host", "ch"}, {"database", "road"}, {"table", "zeta"}}),
            row("a1", "ClickHouse", "Alpha", {{"host", "ch"}, {"database", "road"}, {"table", "Alpha"}}),
            row("a1", "ClickHouse", "b", {{"host", "ch"}, {"database", "Alpha"}, {"table", "b"}})},
        named({{QStringLiteral("a1"), QStringLiteral("Events")}}));
    TableChooser chooser(data, SourceCategory::clickhouse, &settings);
    EXPECT_FALSE(chooser.showsAccountPicker());
    EXPECT_FALSE(chooser.showsRegionPicker());
    EXPECT_EQ(chooser.currentAccount(), QStringLiteral("Events"));
    // The rows arrive with "road" first, so the order comes from sorting. Capitals sort ahead of
    // small letters, which also puts "Alpha" before "zeta" in the tables below.
    EXPECT_EQ(namesOf(chooser.databases()), (QStringList{"Alpha:1", "road:2"})) << "ascending, capitals first";
    EXPECT_EQ(chooser.currentDatabase(), QStringLiteral("Alpha"));
    chooser.selectDatabase(QStringLiteral("road"));
    EXPECT_EQ(chooser.tables(), (QStringList{"Alpha", "zeta"}));
    EXPECT_FALSE(chooser.isOpenEnabled());
    chooser.selectTable(QStringLiteral("zeta"));
    EXPECT_TRUE(chooser.isOpenEnabled());
    // A name outside the current list is ignored and does not clear the selection, so "zeta" stays
    // chosen.
    chooser.selectTable(QStringLiteral("not listed"));
    EXPECT_EQ(chooser.currentTable(), QStringLiteral("zeta"));
}

TEST_F(RemoteTablesTest, TwoAccountsShowTheAccountPickerAndChoosingRegionsResetsTheTable)
{
    const auto accounts = named({{QStringLiteral("b"), QStringLiteral("b-prod")}, {QStringLiteral("a"), QStringLiteral("A-test")}});
    const TablesData data = groupCachedTables(SourceCategory::awsAthena,
        {row("b", "Amazon Web Services", "t1", {{"accountId", "1"}, {"region", "eu-west-1"}, {"catalog", "C"}, {"database", "d"}}),
            row("b", "Amazon Web Services", "t2", {{"accountId", "1"}, {"region", "us-east-1"}, {"catalog", "C"}, {"database", "d"}}),
            row("b", "Amazon Web Services", "t3", {{"accountId", "1"}, {"region", "ap-south-1"}, {"catalog", "C"}, {"database", "e"}}),
            row("a", "Amazon Web Services", "t4", {{"accountId", "2"}, {"region", "eu-west-1"}, {"catalog", "C"}, {"database", "d"}})},
        accounts);
    TableChooser chooser(data, SourceCategory::awsAthena, &settings);
    EXPECT_EQ(chooser.accounts(), (QStringList{"A-test", "b-prod"}));
    EXPECT_EQ(chooser.currentAccount(), QStringLiteral("A-test"));
    EXPECT_TRUE(chooser.showsAccountPicker());
    // The region picker depends on all accounts and not just the current one. "A-test" has a
    // single region, but hiding the picker on that ground would leave the regions of "b-prod" out
    // of reach.
    EXPECT_TRUE(chooser.showsRegionPicker()) << "the first account has one region, the second three: all reachable";
    // Changing the account cascades downwards: the first region in sort order becomes ap-south-1,
    // and its first database is "e", although eu-west-1 was the region in use before.
    chooser.selectAccount(QStringLiteral("b-prod"));
    EXPECT_EQ(chooser.regions(), (QStringList{"ap-south-1", "eu-west-1", "us-east-1"}));
    EXPECT_EQ(chooser.currentRegion(), QStringLiteral("ap-south-1"));
    EXPECT_EQ(chooser.currentDatabase(), QStringLiteral("e"));
    chooser.selectTable(QStringLiteral("t3"));
    // Moving to eu-west-1 selects its first database, "d", and drops "t3", which belongs to the
    // old region. Without that reset, Open would stay enabled for a table that is no longer
    // listed.
    chooser.selectRegion(QStringLiteral("eu-west-1"));
    EXPECT_FALSE(chooser.currentTable());
    EXPECT_FALSE(chooser.isOpenEnabled());
    EXPECT_EQ(chooser.tables(), QStringList{"t1"});
}

TEST_F(RemoteTablesTest, PostgresStartsOnTheFirstDatabaseWithTablesAndItsFirstSchema)
{
    const TablesData data = groupCachedTables(SourceCategory::postgres,
        {row("a1", "Postgres", "", {{"database", "analytics"}, {"schema", ""}, {"table", ""}}),
            row("a1", "Postgres", "orders", {{"database", "main"}, {"schema", "sales"}, {"table", "orders"}}),
            row("a1", "Postgres", "items", {{"database", "main"}, {"schema", "sales"}, {"table", "items"}})},
        named({{QStringLiteral("a1"), QStringLiteral("Warehouse")}}));
    TableChooser chooser(data, SourceCategory::postgres, &settings);
    // The two databases sit at the region level of the grouped data, but for PostgreSQL they are
    // shown as the database list and do not call up a region picker.
    EXPECT_FALSE(chooser.showsRegionPicker());
    EXPECT_EQ(namesOf(chooser.databases()), (QStringList{"analytics:0", "main:2"}));
    // "analytics" sorts first but has no tables, so the starting choice passes over it to "main".
    // It still appears in the list with a count of 0 and can be selected by hand, as happens
    // below.
    EXPECT_EQ(chooser.selectedDatabaseRow(), QStringLiteral("main"));
    EXPECT_EQ(namesOf(chooser.schemas()), QStringList{"sales:2"});
    EXPECT_EQ(chooser.selectedSchemaRow(), QStringLiteral("sales"));
    EXPECT_EQ(chooser.tables(), (QStringList{"items", "orders"}));
    EXPECT_FALSE(chooser.isOpenEnabled());
    chooser.selectDatabase(QStringLiteral("analytics"));
    EXPECT_TRUE(chooser.schemas().empty());
    EXPECT_TRUE(chooser.tables().isEmpty());
    // For PostgreSQL currentDatabase() answers with the schema level, so it is empty here because
    // "analytics" has no schema, even though that database has just been selected.
    EXPECT_FALSE(chooser.currentDatabase());
}

// The choice is written when a table is opened and read when a chooser is built, so the steps
// below need that order: open, inspect the stored map, then construct the next chooser on the same
// settings.
TEST_F(RemoteTablesTest, OpeningRemembersTheTableAndTheNextChooserStartsOnIt)
{
    const TablesData data = groupCachedTables(SourceCategory::postgres,
        {row("a1", "Postgres", "orders", {{"database", "main"}, {"schema", "sales"}, {"table", "orders"}}),
            row("a1", "Postgres", "visits", {{"database", "web"}, {"schema", "public"}, {"table", "visits"}})},
        named({{QStringLiteral("a1"), QStringLiteral("Warehouse")}}));
    {
        TableChooser chooser(data, SourceCategory::postgres, &settings);
        // Selecting the database also selects its first schema, "public", which is why the table
        // can be picked straight away.
        chooser.selectDatabase(QStringLiteral("web"));
        chooser.selectTable(QStringLiteral("visits"));
        const std::optional<ExternalTableResult> opened = chooser.openSelectedTable();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->result.table, QStringLiteral("visits"));
    }
    const QVariantMap stored = settings.value(QStringLiteral("lastSelectedTableSource.Postgres")).toMap();
    // The stored keys name the generic levels and not the PostgreSQL ones: "region" holds the
    // database "web" and "database" holds the schema "public". Renaming them to match the sheet
    // would make values already saved unreadable to the restore.
    EXPECT_EQ(stored, (QVariantMap{{"account", "Warehouse"}, {"region", "web"}, {"database", "public"}, {"table", "visits"}}));
    TableChooser again(data, SourceCategory::postgres, &settings);
    // "main" would be the default, as it sorts first and has a table; landing on "web" shows that
    // the stored choice wins. The table is restored too, so Open is enabled without another click.
    EXPECT_EQ(again.selectedDatabaseRow(), QStringLiteral("web"));
    EXPECT_EQ(again.currentTable(), QStringLiteral("visits"));
    EXPECT_TRUE(again.isOpenEnabled());

    // The table dropped from the listing: the first entries, and the stored value stays.
    const TablesData dropped = groupCachedTables(SourceCategory::postgres,
        {row("a1", "Postgres", "orders", {{"database", "main"}, {"schema", "sales"}, {"table", "orders"}})},
        named({{QStringLiteral("a1"), QStringLiteral("Warehouse")}}));
    // With "web" gone from the listing the stored path cannot be followed, so the chooser falls
    // back to its usual start. Building it does not write to the settings, so the remembered table
    // survives a listing that lacks it.
    TableChooser third(dropped, SourceCategory::postgres, &settings);
    EXPECT_EQ(third.selectedDatabaseRow(), QStringLiteral("main"));
    EXPECT_FALSE(third.currentTable());
    EXPECT_EQ(settings.value(QStringLiteral("lastSelectedTableSource.Postgres")).toMap(), stored);
}

TEST_F(RemoteTablesTest, AnAccountWithoutItsMappingsCanBeBrowsedButNotOpenedAndDuplicatesOpenTheFirstRow)
{
    // Not const, because the second half removes a mapping from the same grouped data. Both rows
    // are listed as "dup" and differ only in their "table" value, which tells which of them was
    // opened.
    TablesData data = groupCachedTables(SourceCategory::clickhouse,
        {row("a1", "ClickHouse", "dup", {{"host", "h1"}, {"database", "d"}, {"table", "dup"}}),
            row("a1", "ClickHouse", "dup", {{"host", "h1"}, {"database", "d"}, {"table", "second"}})},
        named({{QStringLiteral("a1"), QStringLiteral("Events")}}));
    {
        TableChooser chooser(data, SourceCategory::clickhouse, &settings);
        EXPECT_EQ(chooser.tables(), (QStringList{"dup", "dup"}));
        chooser.selectTable(QStringLiteral("dup"));
        const auto opened = chooser.openSelectedTable();
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->result.data.at(2).second, QStringLiteral("dup")) << "the first cached row with that name";
    }
    // The successful open above stored its table. Clearing it keeps the second chooser from
    // starting on that choice and lets the last check show that a failed open stores nothing.
    settings.clear();
    // ClickHouse has no catalog level, yet opening needs the account's entry in this map as well.
    // The names stay in tableMapping, so selecting "dup" still works and only the open comes back
    // empty.
    data.accountNameCatalogMapping.clear();
    TableChooser chooser(data, SourceCategory::clickhouse, &settings);
    chooser.selectTable(QStringLiteral("dup"));
    EXPECT_FALSE(chooser.openSelectedTable());
    EXPECT_FALSE(settings.contains(QStringLiteral("lastSelectedTableSource.ClickHouse")));
}

TEST(RemoteTableSources, EachServiceBuildsItsSourceFromTheRowExactlyAsStored)
{
    // Names with quotes, dots and other scripts reach the source untouched.
    const QString table = QStringLiteral("Ta\"b.le ünï");
    const QString schema = QStringLiteral("s'ch.ema");
    // Port 6543 differs from PostgreSQL's usual 5432, so the check below can only pass if the port
    // is taken from the account. The last field is the SSL mode, left unset here.
    RemoteAccountSnapshot postgres{QStringLiteral("p"), QStringLiteral("P"), true, QStringLiteral("db.host"), 6543, false, std::nullopt};
    QVariantMap properties;
    // Host, port and SSL mode come from the account snapshot; database, schema and table come from
    // the row. The properties map is an optional output, which several calls below leave out.
    const auto pg = remoteFlowSource(SourceCategory::postgres,
        row("p", "Postgres", table, {{"database", "dätä"}, {"schema", schema}, {"table", table}}), &postgres, &properties);
    ASSERT_TRUE(pg);
    const auto* p = pg->as<PostgresFlowSource>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->host(), "db.host");
    EXPECT_EQ(p->port(), 6543);
    EXPECT_EQ(p->sslMode(), "prefer") << "an unset SSL mode";
    EXPECT_EQ(p->database(), "dätä");
    EXPECT_EQ(p->schema(), schema.toStdString());
    EXPECT_EQ(p->table(), table.toStdString());
    EXPECT_EQ(properties.value("source_location"), QStringLiteral("postgres"));
    // The row in the next call is complete and the host and port are still set, so the missing
    // kind object alone is what prevents a source from being built.
    postgres.hasKindObject = false;
    EXPECT_FALSE(remoteFlowSource(SourceCategory::postgres,
        row("p", "Postgres", table, {{"database", "d"}, {"schema", "s"}, {"table", table}}), &postgres));

    RemoteAccountSnapshot clickhouse{QStringLiteral("c"), QStringLiteral("C"), true, QStringLiteral("ch"), 8443, true, std::nullopt};
    const auto ch = remoteFlowSource(SourceCategory::clickhouse,
        row("c", "ClickHouse", table, {{"host", "ch"}, {"database", "road"}, {"table", table}}), &clickhouse);
    ASSERT_TRUE(ch && ch->as<ClickHouseFlowSource>());
    EXPECT_TRUE(ch->as<ClickHouseFlowSource>()->useSsl());
    EXPECT_EQ(ch->as<ClickHouseFlowSource>()->table(), table.toStdString());
    // For ClickHouse the row's own table name is no substitute for the "table" value; without that
    // key there is no source.
    EXPECT_FALSE(remoteFlowSource(SourceCategory::clickhouse,
        row("c", "ClickHouse", table, {{"host", "ch"}, {"database", "road"}}), &clickhouse))
        << "listed under its name but without the data key \"table\"";

    // The third field is false, and no host or port is given. PostgreSQL is refused without its
    // kind object, but Athena is not.
    RemoteAccountSnapshot aws{QStringLiteral("a"), QStringLiteral("A"), false};
    const auto athena = remoteFlowSource(SourceCategory::awsAthena,
        row("a", "Amazon Web Services", table,
            {{"accountId", "+12"}, {"region", "eu-west-1"}, {"catalog", "AwsDataCatalog"}, {"database", "shop"}}),
        &aws, &properties);
    ASSERT_TRUE(athena && athena->as<AthenaFlowSource>()) << "Athena needs only the account";
    // The account id is cached as text and parsed to a number; a leading plus sign is accepted, so
    // "+12" becomes 12.
    EXPECT_EQ(athena->as<AthenaFlowSource>()->accountId(), 12);
    EXPECT_EQ(properties.value("region"), QStringLiteral("eu-west-1"));
    EXPECT_EQ(athenaAccountId(QStringLiteral("-7")), -7);
    // The whole text has to be a number: "12a" does not yield 12 but 0, the same result as for a
    // null string.
    EXPECT_EQ(athenaAccountId(QStringLiteral("12a")), 0);
    EXPECT_EQ(athenaAccountId(QString()), 0);

    RemoteAccountSnapshot google{QStringLiteral("g"), QStringLiteral("G"), true};
    // No "table" key is given here, so BigQuery takes the table from the row's own name, unlike
    // ClickHouse above.
    const auto bigQuery = remoteFlowSource(SourceCategory::googleBigQuery,
        row("g", "Google", table, {{"projectId", "p-1"}, {"dataset", "crm"}, {"region", "EU"}}), &google);
    ASSERT_TRUE(bigQuery && bigQuery->as<BigQueryFlowSource>());
    EXPECT_EQ(bigQuery->as<BigQueryFlowSource>()->projectId(), "p-1");
    EXPECT_EQ(bigQuery->as<BigQueryFlowSource>()->table(), table.toStdString());

    RemoteAccountSnapshot motherDuck{QStringLiteral("m"), QStringLiteral("M"), true};
    const auto md = remoteFlowSource(SourceCategory::motherduck,
        row("m", "MotherDuck", table, {{"database", "md"}, {"schema", "main"}, {"table", table}}), &motherDuck);
    ASSERT_TRUE(md && md->as<MotherDuckFlowSource>());
    // With neither an account nor any data the result is empty, so a null account pointer is a
    // permitted argument here.
    EXPECT_FALSE(remoteFlowSource(SourceCategory::motherduck, row("m", "MotherDuck", table, {}), nullptr));
}

TEST(CatalogListModels, TitlesCountRowsAndTheSearchNarrowsTables)
{
    // The default locale decides the thousands separator in the counts, so it is fixed to one that
    // writes 1,234. It is shared by the whole process, hence the reset to the C locale at the end
    // of the test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DatabaseListModel databases(QStringLiteral("Databases"));
    // The tester follows the model's signals and checks its consistency on each change; in Fatal
    // mode a violation ends the process instead of failing one expectation. It is declared after
    // the model so that it is destroyed first.
    QAbstractItemModelTester testerA(&databases, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(databases.title(), QStringLiteral("Databases"));
    databases.setDatabases({});
    // An empty list that has been set is not the same as no list yet: the count appears from the
    // first setDatabases() call, even when it is 0.
    EXPECT_EQ(databases.title(), QStringLiteral("Databases (0)"));
    std::vector<DatabaseListItem> many;
    // Both numbers reach four digits, the rows in the title and the tables of db0, so the
    // separator is checked in each place.
    for (int i = 0; i < 1234; ++i)
        many.push_back({QStringLiteral("db%1").arg(i), i == 0 ? 1234 : 1});
    databases.setDatabases(many);
    EXPECT_EQ(databases.title(), QStringLiteral("Databases (1,234)"));
    EXPECT_EQ(databases.data(databases.index(0), DatabaseListModel::countTextRole).toString(), QStringLiteral("1,234"));
    EXPECT_EQ(databases.data(databases.index(0), Qt::ToolTipRole).toString(), QStringLiteral("db0"));
    EXPECT_EQ(DatabaseListModel(QStringLiteral("Schemas")).title(), QStringLiteral("Schemas"));

    TableListModel tables;
    QAbstractItemModelTester testerB(&tables, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(tables.title(), QStringLiteral("Tables"));
    tables.setTables({QStringLiteral("orders"), QStringLiteral("Customers"), QStringLiteral("ord_items")});
    // The search ignores case, so "ORD" finds "orders" and "ord_items"; the matches keep the order
    // in which the tables were set.
    tables.setQuery(QStringLiteral("ORD"));
    EXPECT_EQ(tables.filteredTables(), (QStringList{"orders", "ord_items"}));
    tables.setQuery(QStringLiteral("zzz"));
    // The title counts the rows that pass the search and not the three tables held.
    EXPECT_EQ(tables.title(), QStringLiteral("Tables (0)"));
    // Neither "a" nor "b" matches "zzz", so two rows can only mean that setting a new list drops
    // the filter.
    tables.setTables({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(tables.rowCount(), 2) << "a new list shows whole, the old query notwithstanding";
    QStringList thousands;
    for (int i = 0; i < 1234; ++i)
        thousands.append(QString::number(i));
    tables.setTables(thousands);
    // The table count is written without a separator, unlike the database title above, which shows
    // 1,234 under the same locale.
    EXPECT_EQ(tables.title(), QStringLiteral("Tables (1234)"));
    QLocale::setDefault(QLocale::c());
}
