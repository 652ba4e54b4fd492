// The Athena and BigQuery export sheets as a person uses them: the places
// offered from the cached listings, the frame's name and first rows, the
// first problem in the footer with Export disabled, the S3 folder chosen in
// the mounted folder, and Export closing the sheet and starting the export.

#include "PipelineTestSupport.h"
#include "SourceTileClicks.h"

#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/ExportViews/AthenaExportSheet.h"
#include "VornTrevani/ExportViews/BigQueryExportSheet.h"
#include "VornTrevani/ExportViews/ExportDataFramePreview.h"
#include "VornTrevani/ExportViews/ExportOptionsView.h"
#include "VornTrevani/ExportViews/ExportSheet.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::clickTile;
using test::processEventsUntil;

// The id is built from the table name alone, so "orders" becomes "id-orders" here and in googleRow
// alike. Ids in the rows below are therefore not unique across the two services.
ExternalTableResult awsRow(const char* catalog, const char* database, const char* table)
{
    TableFields data{{"catalog", catalog}, {"database", database}, {"region", "eu-west-1"}, {"accountId", "42"}};
    return {"aws", athenaAccountType, {QString("id-") + table, table, data}};
}

// Same shape as awsRow, but the place is named by projectId and dataset where AWS has catalog and
// database.
ExternalTableResult googleRow(const char* project, const char* dataset, const char* table)
{
    TableFields data{{"projectId", project}, {"dataset", dataset}, {"region", "EU"}};
    return {"google", bigQueryAccountType, {QString("id-") + table, table, data}};
}

// Gives each test a computed frame named "orders", cached listings for both services and a
// temporary directory in the role of the mounted S3 folder. The service functions read the members
// when called, so a test can change them before it builds its sheet.
class CloudExportSheetTest : public testing::Test {
protected:
    CloudExportSheetTest()
    {
        window.resize(900, 700);
        window.show();
        frame = fixture.addQueryFrame("SELECT range AS id, 'row ' || range AS label FROM range(30)", "orders");
        // The frame has to be computed before a sheet opens, or there would be no rows to preview.
        // EXPECT is used because the fatal ASSERT macros cannot return from a constructor.
        EXPECT_TRUE(test::settleFrame(fixture, *frame));
        // Answers for one account type at a time: of the six rows, three go to Athena and three to
        // BigQuery. The list is wrapped in an optional even when nothing matches, so "no tables"
        // differs from "no answer".
        services.readTables = [this](const QString& rawType) {
            std::vector<ExternalTableResult> found;
            for (const ExternalTableResult& r : rows)
                if (r.rawAccountType == rawType)
                    found.push_back(r);
            return std::optional(found);
        };
        services.s3Folder = [this] { return std::optional<QString>(mount.path()); };
        QDir(mount.path()).mkpath("bucket/exports");
    }

    // Declared first and so destroyed last: the frame, and any sheet still parented to the window,
    // go before the document they use.
    test::PipelineDocument fixture;
    QWidget window;
    QTemporaryDir mount;
    std::shared_ptr<DataFrame> frame;
    CloudExportServices services;
    // The overlaps matter to the tests. "orders" is taken in AwsDataCatalog's sales but free in
    // crm; "sales" exists in both alpha and beta, "web" only in beta; and Lake shares no database
    // with the other catalog.
    std::vector<ExternalTableResult> rows{awsRow("AwsDataCatalog", "sales", "orders"),
        awsRow("AwsDataCatalog", "crm", "people"), awsRow("Lake", "logs", "events"), googleRow("alpha", "sales", "orders"),
        googleRow("beta", "web", "hits"), googleRow("beta", "sales", "x")};
};

// One sheet is taken through a chain of edits, so each expectation depends on the fields left by
// the steps before it.
TEST_F(CloudExportSheetTest, AthenaOffersTheCachedPlacesAndSaysWhichRuleANameBreaks)
{
    AthenaExportSheet sheet(ExportToCloudItem(CloudDestination::athena, frame->id()), *fixture.document, services, &window);
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), "Export to Amazon Athena");
    // Three AWS rows make two catalogs, because AwsDataCatalog appears twice.
    ASSERT_EQ(sheet.catalogPicker()->count(), 2);
    EXPECT_EQ(sheet.catalogPicker()->currentText(), "AwsDataCatalog");
    // crm comes up first although the sales row precedes it in the listing, which fits sorted
    // names. "orders" is free in crm, so the first problem shown is the missing S3 path and not a
    // taken name.
    EXPECT_EQ(sheet.databasePicker()->currentText(), "crm");
    EXPECT_EQ(sheet.tableNameField()->text(), "orders");
    EXPECT_EQ(sheet.problem(), "The S3 path cannot be empty");
    EXPECT_TRUE(sheet.exportButton()->isEnabled()) << "a rule's message does not disable Export";
    EXPECT_TRUE(sheet.findChild<QLabel*>(QStringLiteral("ExportProblemMark"))->isVisible()) << "the red mark beside it";
    EXPECT_FALSE(sheet.findChild<QLabel*>(QStringLiteral("DestinationLogo"))->pixmap().isNull()) << "the service's logo";
    // Counts the event instead of looking for it, so that tracking the screen twice would fail as
    // well.
    EXPECT_EQ(std::count(fixture.environment.events.begin(), fixture.environment.events.end(),
                  "Export Frame to Athena Screen"), 1);
    EXPECT_EQ(sheet.fullPathLabel()->text(), "Full path will appear here");
    EXPECT_EQ(sheet.optionsView()->formatPicker()->count(), 2) << "Parquet and CSV";
    ASSERT_TRUE(sheet.previewTable());
    // findChild looks only at descendants. If the preview is itself the table view it finds
    // nothing, and the cast below covers that case.
    auto* table = sheet.previewTable()->findChild<QTableView*>();
    if (!table)
        table = qobject_cast<QTableView*>(sheet.previewTable());
    ASSERT_TRUE(table);
    // Section 1 is the second column: the query selects id, then label.
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "label");

    sheet.s3BaseField()->setText("s3://bucket/exports");
    EXPECT_EQ(sheet.fullPathLabel()->text(), "s3://bucket/exports/orders.parquet/");
    EXPECT_TRUE(sheet.problem().isEmpty()) << sheet.problem().toStdString();
    EXPECT_TRUE(sheet.exportButton()->isEnabled());

    // Moving from crm to sales makes the unchanged name "orders" collide with a listed table. A
    // taken name blocks Export, unlike the empty S3 path above.
    sheet.databasePicker()->setCurrentIndex(sheet.databasePicker()->findText("sales"));
    EXPECT_EQ(sheet.problem(), "The table name “orders” is already taken. Please choose a different name.");
    EXPECT_FALSE(sheet.exportButton()->isEnabled());
    sheet.tableNameField()->setText("Orders");
    EXPECT_FALSE(sheet.exportButton()->isEnabled()) << "Athena keeps names in lower case: taken, letter case aside";
    sheet.tableNameField()->setText("Orders 2024");
    EXPECT_EQ(sheet.problem(), "The table name can only contain alphanumeric characters and underscores");
    EXPECT_TRUE(sheet.exportButton()->isEnabled()) << "the service has the last word on a name";
    // An empty name blocks Export too, while the forbidden space just before only brought up a
    // message.
    sheet.tableNameField()->setText("");
    EXPECT_FALSE(sheet.exportButton()->isEnabled());
    sheet.tableNameField()->setText("orders_2024");
    EXPECT_TRUE(sheet.exportButton()->isEnabled());

    // A catalog without the chosen database offers its own databases.
    sheet.catalogPicker()->setCurrentIndex(sheet.catalogPicker()->findText("Lake"));
    // The chosen database was sales, which Lake does not list, so the picker falls back to logs,
    // the only one there.
    EXPECT_EQ(sheet.databasePicker()->currentText(), "logs");
    EXPECT_EQ(sheet.databasePicker()->count(), 1);
    // Saving an image does not create missing directories, so the folder is made first.
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(sheet.grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-to-athena-sheet.png")));

    // By now the name is "orders_2024" and the base path is set, so nothing blocks the click.
    QTest::mouseClick(sheet.exportButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    // Fatal on purpose: back() on an empty list would be undefined.
    ASSERT_FALSE(fixture.environment.events.empty());
    EXPECT_EQ(fixture.environment.events.back(), "Frame Exported to Athena");
    EXPECT_TRUE(fixture.environment.eventProperties.back().contains("region"));
    // No Athena answers here: the export's failure comes back as the error sheet.
    EXPECT_TRUE(processEventsUntil(
        [&] { return bool(fixture.document->sheetsManager()->openRequest<SheetErrorItem>()); }, 60000));
}

// The label over a field of a sheet's form.
QLabel* caption(QWidget& sheet, const QString& text)
{
    // Matches the whole text exactly and returns the first hit, or null, so callers check the
    // result before using it.
    for (QLabel* label : sheet.findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

TEST_F(CloudExportSheetTest, EachSheetCaptionsItsFieldsInItsOwnLook)
{
    // Athena's captions are 13 px and medium; BigQuery's small, in the
    // secondary colour.
    AthenaExportSheet athena(ExportToCloudItem(CloudDestination::athena, frame->id()), *fixture.document, services, &window);
    for (const char* text : {"Catalog", "Database", "Table Name", "S3 Base Path", "Full S3 Path"}) {
        // Adds the caption's text to any failure message; the same checks run for each one, and a
        // bare line number would not say which failed.
        SCOPED_TRACE(text);
        QLabel* label = caption(athena, QString::fromUtf8(text));
        // Ends the test on a missing caption, because the lines below dereference the label.
        ASSERT_TRUE(label);
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_EQ(label->font().weight(), QFont::Medium);
        EXPECT_NE(label->foregroundRole(), QPalette::PlaceholderText);
    }
    BigQueryExportSheet bigQuery(ExportToCloudItem(CloudDestination::bigQuery, frame->id()), *fixture.document, services,
        &window);
    for (const char* text : {"Project", "Dataset", "Table Name"}) {
        SCOPED_TRACE(text);
        QLabel* label = caption(bigQuery, QString::fromUtf8(text));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->font().pixelSize(), 11);
        EXPECT_EQ(label->foregroundRole(), QPalette::PlaceholderText);
    }
    // Neither is made smaller than 750 × 500.
    for (QDialog* sheet : std::initializer_list<QDialog*>{&athena, &bigQuery}) {
        sheet->show();
        // Asks for less than the minimum in both directions, so a sheet without a lower bound
        // would really shrink to 400 × 300.
        sheet->resize(400, 300);
        EXPECT_GE(sheet->width(), 750);
        EXPECT_GE(sheet->height(), 500);
        // Nor smaller than its rows: none drawn over another.
        EXPECT_GE(sheet->height(), sheet->layout()->totalMinimumSize().height());
    }
}

TEST_F(CloudExportSheetTest, AthenasS3FolderIsChosenInsideTheMountedFolder)
{
    // The answers of the faked folder chooser, in order: the mount itself, a folder outside it,
    // and a folder inside a bucket. The first two are to be refused and the third taken.
    QStringList offered{mount.path(), "/tmp", QDir(mount.path()).filePath("bucket/exports")};
    QStringList starts;
    // Replaces the system's folder dialog and records where each one would have started. Once the
    // answers run out it returns an empty string, which is how a cancelled dialog looks.
    services.chooseFolder = [&](QWidget*, const QString&, const QString& start) {
        starts.append(start);
        return offered.isEmpty() ? QString() : offered.takeFirst();
    };
    AthenaExportSheet chooser(ExportToCloudItem(CloudDestination::athena, frame->id()), *fixture.document, services, &window);
    chooser.show();
    QStringList refusals;
    // Each refusal appears in a message box that holds up chooseS3Location until it is closed. The
    // timer fires inside that wait every 20 ms, notes the text and accepts the box; without it the
    // call would not return.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = test::openDialog<QMessageBox>(&chooser)) {
            refusals.append(box->text());
            box->accept();
        }
    });
    closer.start();
    // One call runs through all three answers, since a refusal leads back to the folder chooser.
    chooser.chooseS3Location();
    closer.stop();
    EXPECT_EQ(refusals, (QStringList{"You cannot save to the root S3 directory.", "The selected folder is not inside Amazon S3"}));
    // Builds a list of three copies of the mount path, one for each time the chooser was asked.
    EXPECT_EQ(starts, (QStringList(3, mount.path()))) << "each time in the mounted folder";
    EXPECT_EQ(chooser.s3BaseField()->text(), "s3://bucket/exports");
    EXPECT_EQ(chooser.fullPathLabel()->text(), "s3://bucket/exports/orders.parquet/");

    // Cancelled: the base path stays.
    chooser.chooseS3Location();
    // The second call found no answers left, so it ended as a cancel, with no box to close and no
    // change to the field.
    EXPECT_EQ(chooser.s3BaseField()->text(), "s3://bucket/exports");
}

TEST_F(CloudExportSheetTest, BigQueryOffersProjectsAndDatasetsAndKeepsNamesCaseSensitive)
{
    BigQueryExportSheet sheet(ExportToCloudItem(CloudDestination::bigQuery, frame->id()), *fixture.document, services,
        &window);
    sheet.show();
    EXPECT_EQ(sheet.windowTitle(), "Export to Google BigQuery");
    // Three Google rows make two projects, because beta appears twice.
    ASSERT_EQ(sheet.projectPicker()->count(), 2);
    EXPECT_EQ(sheet.projectPicker()->currentText(), "alpha");
    EXPECT_EQ(sheet.datasetPicker()->currentText(), "sales");
    // The sheet opens on alpha and sales, where "orders" is listed, so the frame's own name is
    // refused from the start.
    EXPECT_EQ(sheet.problem(), "The table name “orders” is already taken. Please choose a different name.");
    EXPECT_FALSE(sheet.exportButton()->isEnabled());
    // Only the capital differs from the listed "orders". The Athena sheet refuses this same name,
    // so the comparison must stay separate for each service.
    sheet.tableNameField()->setText("Orders");
    EXPECT_TRUE(sheet.problem().isEmpty()) << "BigQuery's names are case-sensitive";
    EXPECT_TRUE(sheet.exportButton()->isEnabled());
    sheet.tableNameField()->setText("orders.2024");
    EXPECT_EQ(sheet.problem(), "The table name contains invalid characters");
    EXPECT_TRUE(sheet.exportButton()->isEnabled()) << "the service has the last word on a name";
    sheet.tableNameField()->setText("Orders 2024");
    EXPECT_TRUE(sheet.exportButton()->isEnabled());

    // beta has "sales" too: the dataset stays; then "web" only in beta.
    sheet.projectPicker()->setCurrentIndex(sheet.projectPicker()->findText("beta"));
    EXPECT_EQ(sheet.datasetPicker()->currentText(), "sales");
    EXPECT_EQ(sheet.datasetPicker()->count(), 2);
    // web is picked so that going back to alpha, which lacks it, forces the dataset to change.
    sheet.datasetPicker()->setCurrentIndex(sheet.datasetPicker()->findText("web"));
    sheet.projectPicker()->setCurrentIndex(sheet.projectPicker()->findText("alpha"));
    EXPECT_EQ(sheet.datasetPicker()->currentText(), "sales") << "alpha's own datasets are offered";
    EXPECT_EQ(sheet.datasetPicker()->count(), 1);
    ASSERT_TRUE(sheet.previewTable());
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(sheet.grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-to-bigquery-sheet.png")));
}

TEST_F(CloudExportSheetTest, TheExportSheetLeadsToTheCloudSheets)
{
    // Settings outlive the test run, and a choice remembered there could affect what the picker
    // starts with. The key is the one for no source location, matching the request below, which
    // names no frame.
    QSettings().remove(lastSelectedSourceKey(std::nullopt));
    // The numbers are tile positions in the picker, so they depend on the order of the tiles
    // offered for these two accounts.
    for (const auto& [row, destination] : {std::pair{2, CloudDestination::athena}, std::pair{3, CloudDestination::bigQuery}}) {
        SCOPED_TRACE(row);
        // Allocated with new and deleted on close, because choosing a destination makes the sheet
        // close itself. The request carries no frame id, so this also covers a sheet without a
        // frame.
        auto* picker = new ExportSheet(ExportItem(std::nullopt), *fixture.document, std::make_shared<FileExportChoices>(),
            &window, ExportSheetServices{{}, {[] {
                return std::optional(QList<PickerAccount>{{"aws", "Amazon Web Services", AccountStatus::connected},
                    {"google", "Google", AccountStatus::connected}});
            }}, {}});
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->open();
        test::drainEvents();
        // Fatal, because the click below finds its tile by position and would land elsewhere in a
        // list of another length.
        ASSERT_EQ(picker->picker().filteredItems().size(), 7u);
        clickTile(*picker->pickerView(), row);
        ASSERT_TRUE(picker->nextButton()->isEnabled());
        QTest::mouseClick(picker->nextButton(), Qt::LeftButton);
        // The request is made from a zero-delay timer after the sheet has closed, so events have
        // to run before it can be seen.
        ASSERT_TRUE(processEventsUntil(
            [&] { return bool(fixture.document->sheetsManager()->openRequest<ExportToCloudItem>()); }));
        const auto request = fixture.document->sheetsManager()->openRequest<ExportToCloudItem>();
        EXPECT_EQ(request->destination, destination);
        // Left open, this request would satisfy the wait in the next round at once, and the
        // BigQuery round would read the Athena one.
        fixture.document->sheetsManager()->dismiss(request->id);
    }
}

} // namespace
} // namespace vorn
