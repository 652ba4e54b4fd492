// The PostgreSQL and ClickHouse export sheets as a person uses them: the
// frame's server's places offered, the frame's database and name proposed,
// the first problem in the footer with Export disabled, and Export closing
// the sheet and starting the export of the configuration shown.

#include "PipelineTestSupport.h"
#include "SourceTileClicks.h"

#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/ExportViews/DatabaseExportSheet.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ExportViews/ExportSheet.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::processEventsUntil;

// Host and port match the Postgres and ClickHouse sources built below, so these tables count as
// lying on the frame's own server.
ExternalTableResult row(const char* rawType, const char* database, const char* schema, const char* table)
{
    TableFields data{{"host", "db.example"}, {"port", "5432"}, {"database", database}};
    // A null schema leaves the field out altogether instead of adding an empty one, as for
    // ClickHouse, whose tables have no schema here.
    if (schema)
        data.append(QPair<QString, QString>(QStringLiteral("schema"), QString::fromUtf8(schema)));
    return {"account", rawType, {QString("id-") + table, table, data}};
}

// Holds the document, the parent window and the cached listing the sheets read. The listing can be
// replaced inside a test, as long as that happens before the sheet is built.
class DatabaseExportSheetTest : public testing::Test {
protected:
    DatabaseExportSheetTest()
    {
        window.resize(900, 600);
        window.show();
    }

    // The frame's name is independent of the table it reads, which is always sales, staging,
    // orders. Because that schema is not public, a test can tell a proposed default from the
    // source's own schema.
    std::shared_ptr<DataFrame> postgresFrame(const std::string& name)
    {
        return fixture.addFrame(FlowDataFrame::make(Uuid::random(), name,
            AnyFlowSource(PostgresFlowSource(Uuid::random(), "db.example", 5432, "require", "sales", "staging", "orders"))));
    }

    // Captures the fixture and filters its rows on each call, so it sees the rows as they are then
    // and must not outlive the test.
    CachedTablesReader reader()
    {
        return [this](const QString& rawType) {
            ++reads;
            std::vector<ExternalTableResult> found;
            for (const ExternalTableResult& r : rows)
                if (r.rawAccountType == rawType)
                    found.push_back(r);
            return std::optional(found);
        };
    }

    test::PipelineDocument fixture{false};
    QWidget window;
    // Two databases for Postgres and one for ClickHouse. "Orders" and "orders" differ only in case
    // and sit in different schemas of sales, which the name checks below rely on.
    std::vector<ExternalTableResult> rows{row("Postgres", "sales", "public", "Orders"),
        row("Postgres", "sales", "staging", "orders"), row("Postgres", "crm", "public", "people"),
        row("ClickHouse", "events", nullptr, "clicks")};
    int reads = 0;
};

TEST_F(DatabaseExportSheetTest, PostgresProposesTheFramesDatabaseItsDefaultSchemaAndTheFramesName)
{
    // Named with a capital, so the proposed name equals the table listed in public and differs in
    // case from the one in staging.
    const auto frame = postgresFrame("Orders");
    DatabaseExportSheet sheet(ExportToDatabaseItem(DatabaseDestination::postgres, frame->id()), *fixture.document,
        reader(), &window);
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), "Export to Postgres");
    // Both values lie under the minimum, so the size read back shows the lower bound and not the
    // request.
    sheet.resize(400, 300);
    EXPECT_GE(sheet.width(), 750) << "never made smaller than 750 × 500";
    EXPECT_GE(sheet.height(), 500);
    // Three Postgres rows make two databases, as sales has two schemas. crm comes first although
    // it is listed last, while the selection still follows the frame to sales.
    ASSERT_EQ(sheet.databasePicker()->count(), 2);
    EXPECT_EQ(sheet.databasePicker()->itemText(0), "crm");
    EXPECT_EQ(sheet.databasePicker()->currentText(), "sales");
    EXPECT_EQ(sheet.schemaPicker()->currentText(), "public") << "the database's default schema, not the source's";
    EXPECT_EQ(sheet.tableNameField()->text(), "Orders");
    EXPECT_EQ(sheet.problem(), "The table name \"Orders\" is already taken. Please choose a different name.");
    EXPECT_FALSE(sheet.exportButton()->isEnabled());
    EXPECT_EQ(std::count(fixture.environment.events.begin(), fixture.environment.events.end(),
                  "Export Frame to Postgres Screen"), 1);

    sheet.schemaPicker()->setCurrentIndex(sheet.schemaPicker()->findText("staging"));
    EXPECT_FALSE(sheet.exportButton()->isEnabled()) << "orders is taken in staging too, letter case aside";
    // The space breaks the naming rule, and here that also disables Export, whereas the Athena and
    // BigQuery sheets show a message and let such a name through.
    sheet.tableNameField()->setText("Sales 2024");
    EXPECT_EQ(sheet.problem(), "Table name can only contain letters, digits, and underscores");
    EXPECT_FALSE(sheet.exportButton()->isEnabled()) << "a name the server would refuse never reaches it";
    sheet.tableNameField()->setText("orders_copy");
    EXPECT_TRUE(sheet.problem().isEmpty());
    EXPECT_TRUE(sheet.exportButton()->isEnabled());
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(sheet.grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-to-postgres-sheet.png")));

    // crm has no staging, so the schema falls back to public. The name "orders_copy" carries over
    // and is free there, so Export stays available for the click.
    sheet.databasePicker()->setCurrentIndex(sheet.databasePicker()->findText("crm"));
    EXPECT_EQ(sheet.schemaPicker()->currentText(), "public");
    EXPECT_EQ(sheet.schemaPicker()->count(), 1);

    // Export closes the sheet and starts the export (the server is not
    // reachable here: the export's failure comes back as the error sheet).
    QTest::mouseClick(sheet.exportButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(fixture.environment.events.back(), "Frame Exported to Postgres");
    EXPECT_TRUE(processEventsUntil([&] { return bool(fixture.document->sheetsManager()->openRequest<SheetErrorItem>()); }, 60000));
    // The failure carries the exportToFile source even though the destination was a database.
    EXPECT_EQ(fixture.document->sheetsManager()->openRequest<SheetErrorItem>()->source, ErrorSource::exportToFile);
}

// A frame read from MotherDuck is offered its own database and schema, and
// the schema stays chosen where another database lists it too.
TEST_F(DatabaseExportSheetTest, MotherDuckKeepsTheFramesSchemaWhileTheDatabaseListsIt)
{
    // zeta is not the first schema listed for lake or for pond, so finding it selected shows that
    // it was kept and not merely taken as the first entry.
    rows = {row("MotherDuck", "lake", "main", "a"), row("MotherDuck", "lake", "zeta", "b"),
        row("MotherDuck", "pond", "alpha", "c"), row("MotherDuck", "pond", "zeta", "e"), row("MotherDuck", "sea", "main", "d")};
    // The frame reads lake, zeta, b. Unlike the Postgres sheet, which proposes the default schema,
    // this one is expected to start from the source's.
    const auto frame = fixture.addFrame(FlowDataFrame::make(Uuid::random(), "ducks",
        AnyFlowSource(MotherDuckFlowSource(Uuid::random(), "lake", "zeta", "b"))));
    DatabaseExportSheet sheet(ExportToDatabaseItem(DatabaseDestination::motherDuck, frame->id()), *fixture.document,
        reader(), &window);
    EXPECT_EQ(sheet.databasePicker()->currentText(), "lake");
    EXPECT_EQ(sheet.schemaPicker()->currentText(), "zeta") << "the frame's own schema";
    // pond lists alpha and zeta; the schema chosen under lake survives the change because its name
    // occurs here too.
    sheet.databasePicker()->setCurrentIndex(sheet.databasePicker()->findText("pond"));
    EXPECT_EQ(sheet.schemaPicker()->currentText(), "zeta") << "pond has it too";
    sheet.databasePicker()->setCurrentIndex(sheet.databasePicker()->findText("sea"));
    // zeta is missing from sea, so the selection cannot be kept and moves to the one schema there.
    EXPECT_EQ(sheet.schemaPicker()->currentText(), "main") << "sea has only main";
}

TEST_F(DatabaseExportSheetTest, AFrameOfAnotherKindHasNoPlaceToGo)
{
    // A query over no external source has no server. The listing still holds Postgres rows, but
    // none can be matched to this frame, so no database is offered.
    const auto frame = fixture.addQueryFrame("SELECT 1 AS x", "local");
    DatabaseExportSheet sheet(ExportToDatabaseItem(DatabaseDestination::postgres, frame->id()), *fixture.document,
        reader(), &window);
    EXPECT_EQ(sheet.previewTable(), nullptr) << "nothing computed yet: no preview";
    EXPECT_EQ(sheet.databasePicker()->count(), 0);
    EXPECT_EQ(sheet.problem(), "A database must be selected");
    EXPECT_FALSE(sheet.exportButton()->isEnabled());
}

TEST_F(DatabaseExportSheetTest, ShowsTheComputedFramesRecordPreview)
{
    // The frame belongs to this second document, so the sheet is given this one as well; its id
    // would mean nothing in the fixture's document.
    test::PipelineDocument computing;
    const auto frame = computing.addQueryFrame("SELECT range AS id, 'row ' || range AS label FROM range(25)", "rows");
    // The preview and the row count exist only once the frame is computed, so everything below
    // depends on this.
    ASSERT_TRUE(test::settleFrame(computing, *frame));
    DatabaseExportSheet sheet(ExportToDatabaseItem(DatabaseDestination::clickHouse, frame->id()), *computing.document,
        reader(), &window);
    // A widget counts as visible only when its parents are shown too, so the visibility checks on
    // the note and its explanation need the sheet on screen.
    sheet.show();
    // Here the preview widget has to be the table view itself, since the cast does not search its
    // children.
    auto* table = qobject_cast<QTableView*>(sheet.previewTable());
    ASSERT_TRUE(table);
    EXPECT_GE(table->minimumHeight(), 250);
    // All 25 rows are there, so this sheet's preview is not cut down to the first few.
    EXPECT_EQ(table->model()->rowCount(), 25);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "label");
    // range starts at 0, so the row at index 3 holds the value 3 and its label reads "row 3".
    EXPECT_EQ(table->model()->index(3, 1).data().toString(), "row 3");
    bool rowsLine = false;
    // Looks through every label for the exact line, so the test does not depend on where in the
    // sheet it stands.
    for (const QLabel* label : sheet.findChildren<QLabel*>())
        rowsLine = rowsLine || label->text() == "Exporting 25 rows";
    EXPECT_TRUE(rowsLine);
    // The table it makes is a MergeTree table; the info button says why.
    QWidget* note = sheet.findChild<QWidget*>(QStringLiteral("MergeTreeNote"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisible());
    auto* info = note->findChild<Popover*>(QStringLiteral("EngineTypeInfo"));
    ASSERT_TRUE(info);
    QTest::mouseClick(info->button(), Qt::LeftButton);
    // Waits for the popover instead of checking at once, and stops the test if it does not open,
    // as its content is used next.
    ASSERT_TRUE(processEventsUntil([&] { return info->isPopoverShown(); }));
    auto* explanation = info->popoverContent()->findChild<QLabel*>(QStringLiteral("MergeTreeExplanation"));
    ASSERT_TRUE(explanation);
    EXPECT_TRUE(explanation->isVisible());
    EXPECT_TRUE(explanation->text().startsWith("MergeTree is ClickHouse's most universal"));
    EXPECT_TRUE(sheet.grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-to-clickhouse-record-preview.png")));
    QTest::mouseClick(info->button(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !info->isPopoverShown(); })) << "a second press closes it";
}

TEST_F(DatabaseExportSheetTest, TheRowCountIsPlainDigitsInEveryLocale)
{
    test::PipelineDocument computing;
    // Four digits are the least that can show grouping: 1234 could turn into 1,234 in American
    // English or 1.234 in German.
    const auto frame = computing.addQueryFrame("SELECT range AS id FROM range(1234)", "rows");
    ASSERT_TRUE(test::settleFrame(computing, *frame));
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
             // last, as the other tests expect it
             QLocale(QLocale::English, QLocale::UnitedStates)}) {
        // The default locale applies to the whole process, so it is set before each sheet is built
        // and the last one set stays in force afterwards.
        QLocale::setDefault(locale);
        DatabaseExportSheet sheet(ExportToDatabaseItem(DatabaseDestination::postgres, frame->id()), *computing.document,
            reader(), &window);
        // Collects every matching line, so the comparison fails on a missing or a doubled line as
        // well as on a grouped number.
        QStringList rowsLines;
        for (const QLabel* label : sheet.findChildren<QLabel*>())
            if (label->text().startsWith("Exporting"))
                rowsLines << label->text();
        EXPECT_EQ(rowsLines, QStringList{"Exporting 1234 rows"}) << locale.name().toStdString();
    }
}

TEST_F(DatabaseExportSheetTest, ClickHouseListsTheServersDatabasesAndTheExportSheetLeadsThere)
{
    // The port equals the one in row(), so the listed ClickHouse database counts as this server's.
    // Frame and table are both called "clicks", which makes the proposed name a taken one.
    const auto frame = fixture.addFrame(FlowDataFrame::make(Uuid::random(), "clicks",
        AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "db.example", 5432, false, "events", "clicks"))));
    // Only ClickHouse is connected, which brings the picker to three items with ClickHouse last.
    auto* picker = new ExportSheet(ExportItem(frame->id()), *fixture.document, std::make_shared<FileExportChoices>(), &window,
        ExportSheetServices{{}, {[] { return std::optional(QList<PickerAccount>{{"ch", "ClickHouse", AccountStatus::connected}}); }}, {}});
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->open();
    test::drainEvents();
    // Fatal, because the next lines index the third item directly.
    ASSERT_EQ(picker->picker().filteredItems().size(), 3u);
    EXPECT_EQ(picker->picker().filteredItems()[2].category, SourceCategory::clickhouse);
    test::clickTile(*picker->pickerView(), 2);
    QTest::mouseClick(picker->nextButton(), Qt::LeftButton);
    // The picker closes first and makes its request on a later turn of the event loop, hence the
    // wait.
    ASSERT_TRUE(processEventsUntil([&] { return bool(fixture.document->sheetsManager()->openRequest<ExportToDatabaseItem>()); }));
    const auto request = fixture.document->sheetsManager()->openRequest<ExportToDatabaseItem>();
    EXPECT_EQ(request->destination, DatabaseDestination::clickHouse);
    // The frame's id has to travel with the request, as it is all the next sheet gets to find the
    // frame by.
    EXPECT_EQ(request->frameId, frame->id());

    // Built directly from the request the picker made, which joins the two halves of the path in
    // one test.
    DatabaseExportSheet sheet(*request, *fixture.document, reader(), &window);
    EXPECT_EQ(sheet.windowTitle(), "Export to ClickHouse");
    // There is no schema picker at all for ClickHouse, rather than an empty one, so code using it
    // has to check for null.
    EXPECT_EQ(sheet.schemaPicker(), nullptr);
    EXPECT_EQ(sheet.databasePicker()->currentText(), "events");
    EXPECT_EQ(sheet.problem(), "The table name \"clicks\" is already taken. Please choose a different name.");
    // "clicks_2024" is not in the listing for events and keeps to letters, digits and underscores,
    // so nothing is left to hold Export back.
    sheet.tableNameField()->setText("clicks_2024");
    EXPECT_TRUE(sheet.exportButton()->isEnabled());
}

} // namespace
} // namespace vorn
