// The file panel of an import as a person answers it: a path typed and
// Import pressed hands the file to the document, which makes its frame (a
// workbook instead goes on to the table-import sheet); the panel's screen
// and each frame-making import are recorded.

#include "ImportTestSupport.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/ImportViews/ImportFileDialog.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QLineEdit>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>

namespace vorn {
namespace {

using namespace vorn::test;

struct PanelCase {
    const char* name;
    const char* file;
    bool makesFrameHere; // a workbook's frames are made by the table-import sheet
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

    PipelineDocument fixture;
    QWidget window;
};

TEST_P(ImportFileDialogTest, ATypedPathIsImportedAndRecorded)
{
    const PanelCase& row = GetParam();
    const QString name = QString::fromLatin1(row.file);
    const QString path = name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
        ? writeWorkbook(fixture.folder, name, {{"S1", 3}})
        : fixture.writeFile(name, generatedCsv(4));
    // The window shows the table-import sheet.
    fixture.document->sheetsManager()->setPresentableTypes({typeid(ImportTablesItem)});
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
    EXPECT_EQ(count(QStringLiteral("Source Imported")), row.makesFrameHere ? 1 : 0);
    if (row.makesFrameHere)
        EXPECT_TRUE(processEventsUntil([&] { return fixture.document->frames().size() == 1; }));
    else
        EXPECT_TRUE(processEventsUntil(
            [&] { return fixture.document->sheetsManager()->openRequest<ImportTablesItem>() != nullptr; }))
            << "the workbook waits for its sheets to be chosen";
}

INSTANTIATE_TEST_SUITE_P(Files, ImportFileDialogTest,
    ::testing::Values(PanelCase{"csv", "orders.csv", true}, PanelCase{"workbook", "book.xlsx", false}),
    [](const auto& row) { return std::string(row.param.name); });

// A name the file checks take for a workbook in any letter case makes no
// frame here either: no import is recorded for it.
TEST(ImportFileDialogWorkbooks, ANameInCapitalsRecordsNoImport)
{
    PipelineDocument fixture;
    QWidget window;
    const QString path = writeWorkbook(fixture.folder, QStringLiteral("BOOK.XLSX"), {{"S1", 3}});
    fixture.document->sheetsManager()->setPresentableTypes({typeid(ImportTablesItem)});
    window.show();
    auto* panel = new ImportFileDialog(*fixture.document, fixture.folder.path(), &window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ImportFileDialog> alive(panel);
    panel->open();
    drainEvents();
    auto* typed = panel->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(typed);
    typed->setText(path);
    panel->accept();
    ASSERT_TRUE(processEventsUntil([&] { return !alive; }));
    backgroundPool().waitForDone(30000);
    drainEvents();
    const auto& events = fixture.environment.events;
    EXPECT_EQ(std::count(events.begin(), events.end(), QStringLiteral("Source Imported")), 0);
    EXPECT_TRUE(fixture.document->frames().empty());
}

} // namespace
} // namespace vorn
