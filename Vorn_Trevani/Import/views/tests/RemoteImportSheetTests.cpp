// A remote service's import sheet over a store of its own (no service is
// asked): the listing read off the main thread into the catalog columns,
// PostgreSQL's databases, schemas and tables, the search, Open making the
// frame and closing, a row that cannot be opened, and MotherDuck's sheet.

#include "AccountsTestSupport.h"
#include "ImportViewsTestSupport.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/ImportViews/ImportTableSelectionView.h"
#include "VornTrevani/ImportViews/RemoteImportSheet.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <VornCore/Sources/PostgresFlowSource.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

using namespace vorn::test;

// Puts made-up listings into the accounts' store, opens the sheet on them and checks the columns,
// the frame made, the usage events and the remembered choice. The order counts: an account and its
// tables are stored before open(), which returns once the listing has been read and the chooser
// view exists. MotherDuck's sheet is the exception, as open() does not wait for a chooser there. A
// choice runs from database to schema to table; Open then adds the frame to the document, closes
// the sheet and afterwards calls openInTabs.
MonitorTableResult pgTable(const QString& database, const QString& schema, const QString& table)
{
    // The first value joins the three names with nothing between them, such as "mainsalesorders".
    // It differs from row to row as long as no two sets of names run together into the same text.
    return {database + schema + table, table,
        {{QStringLiteral("host"), QStringLiteral("db.example")}, {QStringLiteral("port"), QStringLiteral("5432")},
            {QStringLiteral("database"), database}, {QStringLiteral("schema"), schema}, {QStringLiteral("table"), table}}};
}

// The manager, context, store, its path and the settings are not declared here: they come from
// AccountsTest. This class adds the document that receives the frames and the window that carries
// the sheet.
class RemoteImportSheetTest : public AccountsTest {
protected:
    // A PostgreSQL account with a host, and its cached tables.
    QString postgresAccount(const QString& name, const std::vector<MonitorTableResult>& tables)
    {
        // Creating the account starts background work, which has to end before the context is
        // asked for the account by its id.
        const QString id = manager->createAccount(AccountType::postgres);
        waitForBackgroundWork();
        ExternalAccount* account = context->account(id);
        account->setName(name);
        account->postgresAccount()->setValue(QStringLiteral("host"), QStringLiteral("db.example"));
        // The account holds its port as a 64-bit integer, while the rows made by pgTable carry it
        // as the text "5432".
        account->postgresAccount()->setValue(QStringLiteral("port"), qint64(5432));
        EXPECT_TRUE(context->save());
        // The save, too, is let finish before the tables are written for this account.
        waitForBackgroundWork();
        QString problem;
        EXPECT_TRUE(store->replaceTables(id, QStringLiteral("Postgres"), tables, &problem)) << problem.toStdString();
        return id;
    }

    RemoteImportSheet* open(SourceCategory category)
    {
        RemoteImportServices services;
        services.context = context.get();
        services.storePath = storePath;
        services.settings = &settings;
        // Counts the calls, one for each frame handed over, so a test can tell that the tab was
        // asked for.
        services.openInTabs = [this](Document&, const std::shared_ptr<DataFrame>&) { ++opened; };
        auto* sheet = new RemoteImportSheet(*document.document, category, services, &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        window.show();
        sheet->open();
        // For MotherDuck the condition is true at once. For the other services the chooser view is
        // null until the listing is in, so a caller that uses it asserts it first: a time-out here
        // does not stop the test.
        EXPECT_TRUE(processEventsUntil([&] { return category == SourceCategory::motherduck || sheet->chooserView(); }, 30000));
        drainEvents();
        return sheet;
    }

    // Declared before the window and so destroyed after it, since the sheet under the window
    // refers to this document.
    PipelineDocument document;
    QWidget window;
    int opened = 0;
};

} // namespace

// Each database's count of tables stands whole at the row's trailing edge,
// whatever its digits and the fonts: the room it is given is its real width
// rounded up. Read from what the list paints.
TEST_F(RemoteImportSheetTest, EveryDatabasesCountOfTablesShowsWhole)
{
    std::vector<MonitorTableResult> tables;
    QStringList counts;
    // One, two and three digits, so that the room needed differs from row to row. Each database is
    // named after its count: db105 gets the tables t0 to t104.
    for (const int count : {1, 7, 12, 48, 105}) {
        const QString database = QStringLiteral("db%1").arg(count);
        for (int i = 0; i < count; ++i)
            tables.push_back(pgTable(database, QStringLiteral("public"), QStringLiteral("t%1").arg(i)));
        // Written by the default locale and not by hand, so the test does not assume how a number
        // looks on the machine.
        counts << QLocale().toString(count);
    }
    postgresAccount(QStringLiteral("Warehouse"), tables);
    QPointer<RemoteImportSheet> sheet = open(SourceCategory::postgres);
    ImportTableSelectionView* chooser = sheet->chooserView();
    ASSERT_TRUE(chooser);
    QWidget& rows = *chooser->databaseList()->listView()->viewport();
    const QStringList painted = paintedTexts(rows);
    // The list's contains() compares whole texts, so the painted name "db12" cannot pass for the
    // count "12".
    for (const QString& count : counts)
        EXPECT_TRUE(painted.contains(count)) << count.toStdString() << " in " << painted.join(", ").toStdString();
    EXPECT_TRUE(cutTexts(rows).isEmpty()) << cutTexts(rows).join(", ").toStdString();
    sheet->close();
}

TEST_F(RemoteImportSheetTest, APostgresTableIsChosenThroughItsDatabaseAndSchemaAndOpensAsAFrame)
{
    // The analytics row has neither schema nor table. It still counts as a database, which makes
    // two with main, but the sheet starts on main. There the schemas are sales and web, and sales
    // holds two tables.
    postgresAccount(QStringLiteral("Warehouse"),
        {pgTable("analytics", "", ""), pgTable("main", "sales", "orders"), pgTable("main", "sales", "items"),
            pgTable("main", "web", "visits")});
    QPointer<RemoteImportSheet> sheet = open(SourceCategory::postgres);
    ImportTableSelectionView* chooser = sheet->chooserView();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Open from Postgres"));
    EXPECT_FALSE(chooser->accountPicker()->isVisible()) << "one account: no pop-up";
    EXPECT_EQ(chooser->databaseList()->titleLabel()->text(), QStringLiteral("Databases (2)"));
    ASSERT_TRUE(chooser->schemaList());
    EXPECT_EQ(chooser->schemaList()->titleLabel()->text(), QStringLiteral("Schemas (2)"));
    EXPECT_EQ(chooser->databaseList()->listView()->currentIndex().data().toString(), QStringLiteral("main"));
    EXPECT_EQ(chooser->tableList()->titleLabel()->text(), QStringLiteral("Tables (2)"));
    // No table is chosen at the start, so there is nothing to open yet.
    EXPECT_FALSE(chooser->openButton()->isEnabled());
    saveScreenshot(*sheet, QStringLiteral("import-remote-postgres"));
    expectWalkable(*sheet);

    // Every change of a column's selection is a usage event.
    const std::vector<QString>& events = document.environment.events;
    const auto recorded = [&events](const char* event) { return std::count(events.begin(), events.end(), QLatin1String(event)); };
    // Opening the sheet may already have recorded such events, so the count before the click is
    // kept and only a rise is asked for.
    const auto schemaChanges = recorded("Database Selection Changed");
    // The click goes to the viewport, because the list paints its rows there and visualRect()
    // answers in the viewport's coordinates. Row 1 is web, row 0 is sales.
    QTest::mouseClick(chooser->schemaList()->listView()->viewport(), Qt::LeftButton, {},
        chooser->schemaList()->listView()->visualRect(chooser->schemaList()->listView()->model()->index(1, 0)).center());
    // For Postgres the chooser's current "database" is the schema: a click on web in the schema
    // column makes it "web", and the event carries the same word.
    EXPECT_EQ(chooser->chooser().currentDatabase(), QStringLiteral("web"));
    EXPECT_GT(recorded("Database Selection Changed"), schemaChanges);
    // Back to sales, since web holds only visits and the search below would find no orders in it.
    QTest::mouseClick(chooser->schemaList()->listView()->viewport(), Qt::LeftButton, {},
        chooser->schemaList()->listView()->visualRect(chooser->schemaList()->listView()->model()->index(0, 0)).center());

    // Search narrows the tables and picks the first match.
    const auto tableChanges = recorded("Database Table Selection Changed");
    // Capitals do not matter: "ORD" keeps orders, drops items and selects what is left, which
    // enables Open without a click on the row.
    QTest::keyClicks(chooser->tableList()->searchField(), QStringLiteral("ORD"));
    EXPECT_GT(recorded("Database Table Selection Changed"), tableChanges);
    EXPECT_EQ(chooser->tableList()->titleLabel()->text(), QStringLiteral("Tables (1)"));
    EXPECT_TRUE(chooser->openButton()->isEnabled());
    EXPECT_EQ(chooser->chooser().currentTable(), QStringLiteral("orders"));

    QTest::mouseClick(chooser->openButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !sheet; }));
    ASSERT_EQ(document.document->frames().size(), 1u);
    const auto frame = document.document->frames().front();
    // The cast gives null for a source of another kind, so it is asserted before its fields are
    // read.
    const auto* source = frame->flowDataFrame()->source().as<PostgresFlowSource>();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->host(), "db.example");
    EXPECT_EQ(source->port(), 5432);
    EXPECT_EQ(source->database(), "main");
    EXPECT_EQ(source->schema(), "sales");
    EXPECT_EQ(source->table(), "orders");
    // The frame takes the table's name alone, without its database or schema.
    EXPECT_EQ(frame->name(), "orders");
    EXPECT_TRUE(processEventsUntil([&] { return opened == 1; })) << "the tab opens after the sheet closed";
    EXPECT_EQ(std::count(events.begin(), events.end(), QStringLiteral("Source Imported")), 1)
        << "the import is recorded once";
    // The chosen row is remembered under a key that ends in the service's name, so each service
    // can keep a choice of its own.
    EXPECT_EQ(settings.value(QStringLiteral("lastSelectedTableSource.Postgres")).toMap().value("table"), QStringLiteral("orders"));
}

// Each service's sheet, as it appears: its own title and prompt over the
// catalog, and its own analytics screen recorded.
struct SheetHeader {
    // Becomes the end of the test's name and part of the picture's file name, so it must be unique
    // and made of letters, digits or underscores.
    const char* name;
    SourceCategory category;
    const char* title;
    const char* prompt;
    // The text of the usage event that must be recorded once when the sheet opens.
    const char* screen;
};

// Joins the fixture with the parameter interface, so that the test has both open() and GetParam().
class RemoteImportSheetHeaders : public RemoteImportSheetTest, public ::testing::WithParamInterface<SheetHeader> {};

TEST_P(RemoteImportSheetHeaders, NameTheirServiceAndRecordTheirScreen)
{
    const SheetHeader& expected = GetParam();
    // No account and no tables are prepared: the title, the prompt and the event must be there
    // without them.
    QPointer<RemoteImportSheet> sheet = open(expected.category);
    EXPECT_EQ(sheet->windowTitle(), QString::fromUtf8(expected.title));
    QStringList shown;
    // Hidden labels are skipped, so a text that exists in the sheet but is not shown does not
    // pass.
    for (const QLabel* label : sheet->findChildren<QLabel*>())
        if (label->isVisible())
            shown << label->text();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(expected.title))) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8(expected.prompt))) << shown.join(" | ").toStdString();
    const std::vector<QString>& events = document.environment.events;
    EXPECT_EQ(std::count(events.begin(), events.end(), QString::fromUtf8(expected.screen)), 1)
        << "the sheet's own screen, once";
    saveScreenshot(*sheet, QStringLiteral("import-remote-header-%1").arg(QString::fromUtf8(expected.name)));
    sheet->close();
}

// Each row runs as a test of its own. A further service needs a row here with its exact title,
// prompt and event.
INSTANTIATE_TEST_SUITE_P(Services, RemoteImportSheetHeaders,
    ::testing::Values(
        SheetHeader{"BigQuery", SourceCategory::googleBigQuery, "Open from Google BigQuery",
            "Select a BigQuery table to open from the list below", "Import BigQuery Table Screen"},
        SheetHeader{"Athena", SourceCategory::awsAthena, "Open from Amazon Athena",
            "Select an Athena table to open from the list below", "Import Athena Table Screen"},
        SheetHeader{"ClickHouse", SourceCategory::clickhouse, "Open from ClickHouse",
            "Select a ClickHouse table to open from the list below", "Import ClickHouse Table Screen"},
        SheetHeader{"MotherDuck", SourceCategory::motherduck, "Open from MotherDuck",
            "Select a MotherDuck table to open from the list below", "Import MotherDuck Table Screen"},
        SheetHeader{"Postgres", SourceCategory::postgres, "Open from Postgres",
            "Select a Postgres table to open from the list below", "Import Postgres Table Screen"}),
    [](const ::testing::TestParamInfo<SheetHeader>& row) { return std::string(row.param.name); });

TEST_F(RemoteImportSheetTest, NoCachedTablesShowEmptyColumnsAndOnlyCancelLeads)
{
    // No account is created first, so the listing comes back empty, yet the chooser view must
    // still appear.
    QPointer<RemoteImportSheet> sheet = open(SourceCategory::clickhouse);
    ImportTableSelectionView* chooser = sheet->chooserView();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->databaseList()->titleLabel()->text(), QStringLiteral("Databases (0)"));
    // The databases' title shows a zero, while the tables' title has no number as there is no
    // database to count in.
    EXPECT_EQ(chooser->tableList()->titleLabel()->text(), QStringLiteral("Tables"));
    EXPECT_TRUE(chooser->tableList()->emptyState()->isVisible());
    EXPECT_FALSE(chooser->openButton()->isEnabled());
    QTest::mouseClick(chooser->cancelButton(), Qt::LeftButton);
    // Cancel closes the sheet, which then deletes itself and clears the QPointer.
    EXPECT_TRUE(processEventsUntil([&] { return !sheet; }));
    EXPECT_TRUE(document.document->frames().empty());
}

TEST_F(RemoteImportSheetTest, TheMotherDuckSheetSaysThisVersionCannotReachIt)
{
    const QString id = manager->createAccount(AccountType::motherDuck);
    waitForBackgroundWork();
    RemoteImportSheet* sheet = open(SourceCategory::motherduck);
    EXPECT_EQ(sheet->messageLabel()->text(), QStringLiteral("MotherDuck is not supported in this version"));
    EXPECT_TRUE(sheet->messageLabel()->isVisible());
    EXPECT_EQ(sheet->motherDuckAccounts()->count(), 1);
    // The expected text is taken from the account itself, so the test does not depend on the name
    // a new account is given.
    EXPECT_EQ(sheet->motherDuckAccounts()->itemText(0), context->account(id)->displayName());
    // The accounts are still listed, but there is nothing to ask the service for, so refreshing is
    // off.
    EXPECT_FALSE(sheet->refreshButton()->isEnabled());
    saveScreenshot(*sheet, QStringLiteral("import-remote-motherduck"));
    expectWalkable(*sheet);
    sheet->close();
}

} // namespace vorn
