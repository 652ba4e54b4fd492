// The file panel of an import as a person answers it: a path typed and
// Import pressed hands the file to the document, which makes its frame (a
// workbook, in any letter case, instead goes on to the table-import sheet;
// a file the checks refuse is named in an alert); the panel's screen and
// each frame actually made are recorded.

#include "ImportTestSupport.h"
#include "ImportViewsTestSupport.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/ImportViews/ImportFileDialog.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

namespace vorn {
namespace {

using namespace vorn::test;

// What the document does with the file the panel hands it.
enum class Outcome {
    frame,       // one frame, made here, and one import recorded
    tableImport, // the table-import sheet, which makes the workbook's frames
    refused,     // the file checks refuse it: an alert, no frame
};

struct PanelCase {
    const char* name;
    const char* file;
    Outcome outcome;

    friend void PrintTo(const PanelCase& row, std::ostream* out) { *out << row.file; }
};

class ImportFileDialogTest : public ::testing::TestWithParam<PanelCase> {
protected:
    ~ImportFileDialogTest() override
    {
        backgroundPool().waitForDone(30000);
        drainEvents();
    }
    [[nodiscard]] int count(const QString& event) const
    {
        const auto& events = fixture.environment.events;
        return int(std::count(events.begin(), events.end(), event));
    }
    // The file of a row: a workbook, a pipe (no regular file), or a CSV text.
    [[nodiscard]] QString write(const QString& name) const
    {
        if (name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
            return writeWorkbook(fixture.folder, name, {{"S1", 3}});
        if (name.startsWith(QLatin1String("pipe")))
            return ::mkfifo(QFile::encodeName(fixture.folder.filePath(name)).constData(), 0600) == 0
                ? fixture.folder.filePath(name)
                : QString();
        return fixture.writeFile(name, generatedCsv(4));
    }

    PipelineDocument fixture;
    QWidget window;
};

TEST_P(ImportFileDialogTest, ATypedPathIsImportedAndEachFrameMadeIsRecorded)
{
    const PanelCase& row = GetParam();
    const QString path = write(QString::fromLatin1(row.file));
    ASSERT_FALSE(path.isEmpty());
    // The window shows the table-import sheet and alerts.
    fixture.document->sheetsManager()->setPresentableTypes({typeid(ImportTablesItem), typeid(SheetAlertItem)});
    window.show();
    auto* panel = new ImportFileDialog(*fixture.document, fixture.folder.path(), &window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ImportFileDialog> alive(panel);
    panel->open();
    drainEvents();
    EXPECT_EQ(count(QStringLiteral("Import Local File Screen")), 1);

    auto* typed = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(typed);
    typed->setText(path);
    panel->accept();
    ASSERT_TRUE(processEventsUntil([&] { return !alive; }));
    DocumentSheetsManager& sheets = *fixture.document->sheetsManager();
    switch (row.outcome) {
    case Outcome::frame:
        EXPECT_TRUE(processEventsUntil([&] { return fixture.document->frames().size() == 1; }));
        break;
    case Outcome::tableImport:
        EXPECT_TRUE(processEventsUntil([&] { return sheets.openRequest<ImportTablesItem>() != nullptr; }))
            << "the workbook waits for its sheets to be chosen";
        break;
    case Outcome::refused:
        EXPECT_TRUE(processEventsUntil([&] { return sheets.openRequest<SheetAlertItem>() != nullptr; }))
            << "the user is told why the file was not added";
        break;
    }
    backgroundPool().waitForDone(30000);
    drainEvents();
    EXPECT_FALSE(sheets.openRequest<SheetAlertItem>() && row.outcome != Outcome::refused);
    EXPECT_EQ(fixture.document->frames().size(), row.outcome == Outcome::frame ? 1u : 0u);
    EXPECT_EQ(count(QStringLiteral("Source Imported")), row.outcome == Outcome::frame ? 1 : 0)
        << "an import is recorded once per frame made, and only then";
    const auto& events = fixture.environment.events;
    if (const auto found = std::find(events.begin(), events.end(), QStringLiteral("Source Imported")); found != events.end()) {
        const QVariantMap& properties = fixture.environment.eventProperties[size_t(found - events.begin())];
        EXPECT_EQ(properties.value(QStringLiteral("source_location")).toString(), QStringLiteral("local"));
        EXPECT_EQ(properties.value(QStringLiteral("source_extension")).toString(), QFileInfo(path).suffix());
    }
}

// A workbook is one whatever the letter case of its name: the same file
// named REPORT.XLSX goes to the table-import sheet as report.xlsx does.
INSTANTIATE_TEST_SUITE_P(Files, ImportFileDialogTest,
    ::testing::Values(PanelCase{"csv", "orders.csv", Outcome::frame},
        PanelCase{"csvInCapitals", "ORDERS.CSV", Outcome::frame},
        PanelCase{"workbook", "report.xlsx", Outcome::tableImport},
        PanelCase{"workbookInCapitals", "REPORT.XLSX", Outcome::tableImport},
        PanelCase{"notARegularFile", "pipe.csv", Outcome::refused},
        PanelCase{"notADataFile", "notes.txt", Outcome::refused}),
    [](const auto& row) { return std::string(row.param.name); });

// The panel shows the data files of a folder whatever the letter case of
// their names (REPORT.XLSX beside report.xlsx), and nothing else but folders.
TEST(ImportFileDialogListing, ShowsDataFilesNamedInAnyLetterCase)
{
    PipelineDocument fixture;
    QWidget window;
    writeWorkbook(fixture.folder, QStringLiteral("REPORT.XLSX"), {{"S1", 3}});
    writeWorkbook(fixture.folder, QStringLiteral("report.xlsx"), {{"S1", 3}});
    fixture.writeFile(QStringLiteral("ORDERS.CSV"), generatedCsv(2));
    fixture.writeFile(QStringLiteral("notes.txt"), "not data");
    window.resize(900, 600);
    window.show();
    ImportFileDialog panel(*fixture.document, fixture.folder.path(), &window);
    panel.open();
    auto* list = panel.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_TRUE(list);
    QStringList shown;
    ASSERT_TRUE(processEventsUntil([&] {
        shown.clear();
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            shown.append(list->model()->index(row, 0, root).data().toString());
        return shown.size() >= 3;
    }));
    processEventsFor(100);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"ORDERS.CSV", "REPORT.XLSX", "report.xlsx"}));
    saveScreenshot(panel, QStringLiteral("import-file-panel-capitals"));
    panel.reject();
}

} // namespace
} // namespace vorn
