// The "Import Settings" sheet over a frame whose CSV failed: the phases as
// discovery goes, the options found and Import repairing the frame, a
// failure with its details growing the window, its report saved as a folder
// where the user says, and Cancel leaving the frame as it was.

#include "ImportTestSupport.h"
#include "ImportViewsTestSupport.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/ControlsViews/DisclosureDetailView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/ImportViews/ImportDiscoverySheet.h"
#include "VornTrevani/ImportViews/ImportSheets.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Drives the import settings sheet through success, failure and cancelling, against a real
// document and files written for each test. The fixture opens the sheet over a plain window and
// hands it a report callback that answers the folder question with a temporary directory.
// Discovery runs in the background, so the tests pump events until a condition holds instead of
// checking at once. The sheet deletes itself on closing, and a QPointer turning null is how the
// tests see that it has closed.
class ImportDiscoverySheetTest : public ::testing::Test {
protected:
    // Background work may outlast a test, notably one that cancels, so it is given up to 30
    // seconds to finish and its queued events are delivered while the members still exist.
    ~ImportDiscoverySheetTest() override
    {
        backgroundPool().waitForDone(30000);
        drainEvents();
    }

    // The sheet becomes a child of the window and deletes itself on close, so callers keep it in a
    // QPointer and do not delete it.
    ImportDiscoverySheet* open(DataFrame& frame, const QString& path)
    {
        auto* sheet = new ImportDiscoverySheet(*fixture.document, &frame, path,
            [this](Document& document, const QString& file, const QString& code, const QStringList& attempts) {
                ImportServices services;
                // Stands in for the folder dialog, which would otherwise wait for a person.
                services.chooseFolder = [this](QWidget*, const QString&) { return reports.path(); };
                reportImportFailure(document, file, code, attempts, services, &window);
            },
            &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        window.show();
        sheet->open();
        return sheet;
    }
    bool ended(ImportDiscoverySheet& sheet)
    {
        // The events left over are drained only when discovery ended in time, so that the sheet
        // has caught up with the result. The comma makes the whole worth true after draining,
        // while a timeout gives false.
        return processEventsUntil([&] { return !sheet.controller().isDiscovering(); }, 60000) && (drainEvents(), true);
    }

    // Members are destroyed in reverse order: the window, with any sheet still open in it, goes
    // before the document that sheet refers to.
    PipelineDocument fixture;
    QWidget window;
    QTemporaryDir reports;
};

} // namespace

TEST_F(ImportDiscoverySheetTest, TheSettingsFoundAreListedAndImportRepairsTheFrame)
{
    const QString path = fixture.writeFile(QStringLiteral("europe.csv"), latin1Semicolons(30));
    const auto frame = fixture.addFileFrame(path);
    QPointer<ImportDiscoverySheet> sheet = open(*frame, path);
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Import Settings"));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Finding import settings…"));
    // The size and title are checked before any events are pumped, while the sheet is still in its
    // searching phase.
    EXPECT_EQ(sheet->size(), QSize(460, 200));
    EXPECT_FALSE(sheet->primaryButton()->isVisible());
    ASSERT_TRUE(ended(*sheet));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Ready to import"));
    EXPECT_TRUE(processEventsUntil([&] { return sheet->size() == QSize(580, 460); })) << "grows to the settings' size";
    // The mark as painted: a white check on a green disc.
    {
        const QImage mark = sheet->findChild<QLabel*>(QStringLiteral("ImportDiscoveryIcon"))->grab().toImage();
        // The scan covers the middle half in both directions: in a mark 40 pixels high, rows 10 to
        // 29.
        int green = 0, white = 0;
        // Inside the disc only: the window around it is light too.
        for (int y = mark.height() / 4; y < mark.height() * 3 / 4; ++y)
            for (int x = mark.width() / 4; x < mark.width() * 3 / 4; ++x) {
                const QColor pixel = mark.pixelColor(x, y);
                // A pixel of (50, 200, 90) counts as green, since 200 is above both 110 and 130.
                // One of (250, 250, 250) fails that test and counts as white, and the blended
                // edges between the two mostly count as neither.
                if (pixel.green() > pixel.red() + 60 && pixel.green() > pixel.blue() + 40)
                    ++green;
                else if (std::min({pixel.red(), pixel.green(), pixel.blue()}) > 245) // whiter than the window
                    ++white;
            }
        EXPECT_GT(green, 60) << "a filled green disc";
        EXPECT_GT(white, 3) << "white check";
    }
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Import"));
    EXPECT_TRUE(sheet->primaryButton()->isDefault());
    EXPECT_FALSE(sheet->lenientBanner()->isVisible());
    QAbstractItemModel* rows = sheet->optionsTable()->tableView()->model();
    // Column 1 holds the value found; the setting's name is in column 0 and its explanation in
    // column 2.
    EXPECT_EQ(rows->index(0, 1).data().toString(), QStringLiteral("Semicolon"));
    // As shown: the setting in semibold, the value monospaced, the
    // explanation in the secondary colour, wrapped whole inside its row.
    {
        ImportDiscoveredOptionsTableView* table = sheet->optionsTable();
        QLabel* setting = table->cellLabel(0, 0);
        QLabel* value = table->cellLabel(0, 1);
        QLabel* detail = table->cellLabel(0, 2);
        ASSERT_TRUE(setting && value && detail);
        EXPECT_TRUE(setting->isVisible());
        EXPECT_EQ(setting->text(), QStringLiteral("Delimiter"));
        EXPECT_EQ(setting->font().weight(), QFont::DemiBold);
        const QFontMetrics valueMetrics(value->font());
        // In a proportional font the narrow i and the wide W would differ.
        EXPECT_EQ(valueMetrics.horizontalAdvance(u'i'), valueMetrics.horizontalAdvance(u'W')) << "monospaced";
        EXPECT_EQ(detail->foregroundRole(), QPalette::PlaceholderText);
        EXPECT_TRUE(detail->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The wrapped text's height depends on the column's width, so the row is measured against
        // the width it really has.
        EXPECT_GE(table->tableView()->rowHeight(0), detail->heightForWidth(table->tableView()->columnWidth(2)));
        EXPECT_GE(detail->height(), detail->heightForWidth(detail->width())) << "no line cut off";
    }
    saveScreenshot(*sheet, QStringLiteral("import-discovery-success"));
    expectWalkable(*sheet);

    QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !sheet; }));
    const auto* source = frame->flowDataFrame()->source().as<LocalFlowSource>();
    // Both options have to be there before the next line reads through them, so this one ends the
    // test on failure.
    ASSERT_TRUE(source->sourceOption() && source->sourceOption()->csvOption());
    EXPECT_EQ(source->sourceOption()->csvOption()->delimiter, ";");
    // The 30 rows written at the start must all arrive, which shows that the frame was really read
    // again with the new delimiter. The reading is asynchronous, hence the wait.
    ASSERT_TRUE(processEventsUntil([&] { return frame->state()->shape && frame->state()->shape->nRows == 30u; }, 30000));
}

TEST_F(ImportDiscoverySheetTest, AFailureShowsItsDetailsAndItsReportIsSavedWhereTheUserSays)
{
    // A file of zero bytes gives discovery nothing to work with, which makes the failure certain.
    const QString path = fixture.writeFile(QStringLiteral("empty.csv"), QByteArray());
    const auto frame = fixture.addFileFrame(path);
    QPointer<ImportDiscoverySheet> sheet = open(*frame, path);
    ASSERT_TRUE(ended(*sheet));
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Couldn't Import Dataset"));
    EXPECT_EQ(sheet->cancelButton()->text(), QStringLiteral("Close"));
    EXPECT_EQ(sheet->primaryButton()->text(), QStringLiteral("Report to Vorn Trevani"));
    EXPECT_TRUE(processEventsUntil([&] { return sheet->size() == QSize(480, 224); }));
    ASSERT_TRUE(sheet->failureDetails()->isVisible());
    // Taken before the details open, to compare with the position once the window has grown.
    const int top = sheet->geometry().top();
    const int middle = sheet->geometry().center().x();
    QTest::mouseClick(sheet->failureDetails()->toggleButton(), Qt::LeftButton);
    // Animated: it starts where it was and grows, its top edge and middle kept.
    EXPECT_EQ(sheet->size(), QSize(480, 224));
    EXPECT_TRUE(processEventsUntil([&] { return sheet->size() == QSize(580, 480); }));
    EXPECT_EQ(sheet->geometry().top(), top);
    // Growing from 480 to 580 should add 50 on each side; one pixel is allowed for rounding.
    EXPECT_LE(std::abs(sheet->geometry().center().x() - middle), 1);
    EXPECT_FALSE(sheet->failureDetails()->textView()->toPlainText().isEmpty());
    saveScreenshot(*sheet, QStringLiteral("import-discovery-failure"));
    expectWalkable(*sheet);
    QTest::mouseClick(sheet->failureDetails()->toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return sheet->size() == QSize(480, 224); }));

    // The answer is lined up before the click that raises the question.
    fixture.environment.alerts.answer(QStringLiteral("Report with Data"));
    QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return fixture.document->sheetsManager()->openRequest<SheetAlertItem>() != nullptr; }));
    EXPECT_FALSE(sheet);
    const auto alert = fixture.document->sheetsManager()->openRequest<SheetAlertItem>();
    EXPECT_EQ(alert->title, "The report was saved");
    const QStringList folders = QDir(reports.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Exactly one folder must exist before first() is used on the list.
    ASSERT_EQ(folders.size(), 1);
    // entryList() sorts by name, so the order of the two files is fixed.
    EXPECT_EQ(QDir(reports.filePath(folders.first())).entryList(QDir::Files), (QStringList{"empty.csv", "report.txt"}));
    EXPECT_NE(alert->message->find(folders.first().toStdString()), std::string::npos) << "it says where";
}

TEST_F(ImportDiscoverySheetTest, CancelClosesAtOnceAndLeavesTheFrameAsItWas)
{
    // With 200,000 rows, discovery is likely to be still busy when Cancel is pressed.
    QByteArray big = "a|b\n";
    for (int i = 0; i < 200000; ++i)
        big += QByteArray::number(i) + "|text " + QByteArray::number(i % 13) + "\n";
    const QString path = fixture.writeFile(QStringLiteral("big.csv"), big);
    const auto frame = fixture.addFileFrame(path);
    const FlowDataFramePtr before = frame->flowDataFrame();
    QPointer<ImportDiscoverySheet> sheet = open(*frame, path);
    drainEvents();
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] { return !sheet; }));
    // Compares the pointers: the frame must hold the very same object, not an equal one made anew.
    EXPECT_EQ(frame->flowDataFrame(), before);
}

} // namespace vorn
