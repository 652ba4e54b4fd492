// The workbooks' sheet as a person uses it, over real workbooks and the
// document's engine: the tree expanded and focused, Space on a row, the
// preview of the highlighted sheet with its size, the options popover
// reading it again, a workbook's page, Import adding the frames and closing,
// and a workbook that vanished said in red with the sheet left open.

#include "ImportTestSupport.h"
#include "ImportViewsTestSupport.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/ControlsViews/StatusSpinner.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/ImportViews/ImportTablesSheet.h"
#include "VornTrevani/ImportViews/ImportTablesViewer.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Drives the sheet with clicks and keys over workbooks written into the fixture's folder, then
// reads its labels, models and the document's frames. Reading runs off the main thread, so a test
// waits before it looks: open() returns after the workbooks' headers are in, and previewed() waits
// for the rows of the highlighted sheet. Checks and options live in the sheet's model, and the
// button, the footer and the detail page are read to see that they follow it. The sheet deletes
// itself when closed, so a pointer to it must not be used after close(), and the import test holds
// a QPointer to see it go.
class ImportTablesSheetTest : public ::testing::Test {
protected:
    // The footer's expected text holds a grouped number, "1,500 rows", so the default locale is
    // pinned here and not taken from the machine. The default belongs to the whole process, which
    // is why the destructor sets it again.
    ImportTablesSheetTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~ImportTablesSheetTest() override
    {
        // This body runs before the members are destroyed, so readings still under way can end
        // while the document and the workbooks' folder exist. The drain after it handles what they
        // have posted to the main thread. The wait gives up after 30 seconds.
        backgroundPool().waitForDone(30000);
        drainEvents();
        QLocale::setDefault(QLocale::c());
    }

    // Each pair is a workbook's path and the names of the sheets to offer. The names are passed on
    // as given and not compared with the file, which lets a test ask for a sheet that is not
    // there. A time-out is reported with EXPECT, since ASSERT cannot be used in a function that
    // returns a value; the test then goes on with a sheet still loading.
    ImportTablesSheet* open(const std::vector<std::pair<QString, std::vector<std::string>>>& books)
    {
        ImportTablesItem item;
        for (const auto& [path, sheets] : books)
            item.excelItems.push_back({path, sheets});
        // The callback adds the number of frames handed over, not the number of calls: one call
        // with two frames makes `opened` 2.
        auto* sheet = new ImportTablesSheet(*fixture.document, item,
            [this](Document&, const std::vector<std::shared_ptr<DataFrame>>& frames) { opened += int(frames.size()); },
            &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        window.show();
        sheet->open();
        drainEvents();
        // The workbooks are read (each sheet's header) off the main thread.
        EXPECT_TRUE(processEventsUntil([&] { return !sheet->model().isLoading(); }, 30000));
        drainEvents();
        return sheet;
    }
    // The comma expression drains the events and yields true, but only after the wait succeeded;
    // on a time-out && stops first and the result is false. True means that loading has ended, not
    // that rows were found: a sheet missing from its workbook gives true as well.
    bool previewed(ImportTablesSheet& sheet)
    {
        return processEventsUntil([&] { return !sheet.viewer()->loader().isLoading(); }, 30000) && (drainEvents(), true);
    }

    // Declared before the window so that it is destroyed after it: a sheet still open under the
    // window goes while its document is alive.
    PipelineDocument fixture;
    QWidget window;
    int opened = 0;
};

} // namespace

TEST_F(ImportTablesSheetTest, TheFirstSheetIsCheckedHighlightedAndPreviewedWithItsSize)
{
    // Each number counts the rows of data, and a header row is written besides them. Q1 therefore
    // reads as 1,500 rows while its first row names the columns.
    const QString book = writeWorkbook(fixture.folder, QStringLiteral("quarterly-sales.xlsx"), {{"Q1", 1500}, {"Q2", 3}, {"Q3", 0}});
    ImportTablesSheet* sheet = open({{book, {"Q1", "Q2", "Q3"}}});
    EXPECT_EQ(sheet->size(), QSize(800, 600));
    // The tree's top rows are workbooks and their children are the sheets, so index(0, 0) is the
    // workbook.
    EXPECT_TRUE(sheet->picker()->isExpanded(sheet->model().treeModel()->index(0, 0)));
    EXPECT_TRUE(processEventsUntil([&] { return sheet->picker()->hasFocus(); }));
    // Three sheets are offered and one starts checked, hence the singular "Frame".
    EXPECT_EQ(sheet->importButton()->text(), QStringLiteral("Import 1 Frame"));
    EXPECT_EQ(sheet->detailPage(), QStringLiteral("viewer"));
    ASSERT_TRUE(previewed(*sheet));
    // The table stops at 1000 rows while the footer below still gives the sheet's full count,
    // 1,500.
    EXPECT_EQ(sheet->viewer()->tableView()->model()->rowCount(), 1000) << "at most 1000 rows";
    EXPECT_EQ(sheet->viewer()->footer()->textLabel()->text(), QStringLiteral("1,500 rows, 2 columns"))
        << "the first row names the columns";
    EXPECT_EQ(sheet->viewer()->tableView()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("id"));
    EXPECT_FALSE(sheet->viewer()->overlay()->isVisible());
    EXPECT_TRUE(sheet->viewer()->footer()->optionsButton()->isVisible());
    // The header option is in plain sight, ticked, its words whole.
    QCheckBox* header = sheet->viewer()->footer()->headerBox();
    EXPECT_TRUE(header->isVisible());
    EXPECT_TRUE(header->isChecked());
    // A box narrower than its size hint would cut its label.
    EXPECT_GE(header->width(), header->sizeHint().width());
    EXPECT_EQ(header->text(), QStringLiteral("First row is the header"));
    {
        // The workbook's row is the group's title, in the secondary colour;
        // an unselected sheet's row in the text colour.
        const auto darkestText = [&](const QModelIndex& index) {
            // The first 28 pixels of the row are left out, so that nothing painted there counts as
            // the darkest point of the text.
            const QRect row = sheet->picker()->visualRect(index).adjusted(28, 0, 0, 0);
            const QImage picture = sheet->picker()->viewport()->grab(row).toImage();
            // Lightness runs from 0 for black to 255 for white, so starting at 255 lets any darker
            // pixel take over. The minimum finds the core of the letters and ignores their
            // smoothed, paler edges.
            int darkest = 255;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    darkest = std::min(darkest, picture.pixelColor(x, y).lightness());
            return darkest;
        };
        const QModelIndex workbook = sheet->model().treeModel()->index(0, 0);
        // The two limits leave a gap: the title may have nothing at 60 or darker, the sheet's row
        // must have something under 40. This counts on dark text over a light ground. Row 1 is Q2,
        // because Q1 in row 0 is highlighted and painted differently.
        EXPECT_GT(darkestText(workbook), 60);
        EXPECT_LT(darkestText(sheet->model().treeModel()->index(1, 0, workbook)), 40);
    }
    saveScreenshot(*sheet, QStringLiteral("import-tables-sheet"));
    expectWalkable(*sheet);
    sheet->close();
}

TEST_F(ImportTablesSheetTest, WhileTheWorkbooksAndASheetAreReadACircleSpins)
{
    const QString book = writeWorkbook(fixture.folder, QStringLiteral("book.xlsx"), {{"S1", 4}});
    ImportTablesItem item;
    item.excelItems.push_back({book, {"S1"}});
    // Built by hand, because open() returns only after the loading that this test wants to see.
    // Nothing is imported here, so the callback is left empty.
    auto* sheet = new ImportTablesSheet(*fixture.document, item, {}, &window);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    window.show();
    sheet->open();
    // The workbooks' headers are read off the main thread: nothing has come back yet.
    ASSERT_TRUE(sheet->model().isLoading());
    // Found by type and object name; findChild gives null when either differs, so the pointer is
    // asserted before it is used.
    auto* reading = sheet->findChild<StatusSpinner*>(QStringLiteral("ImportTablesLoadingSpinner"));
    ASSERT_TRUE(reading) << "a spinning circle, not a bar";
    EXPECT_TRUE(reading->isVisible());
    EXPECT_TRUE(reading->isSpinning());
    EXPECT_EQ(reading->size(), QSize(32, 32));
    // Grabbed at once: a drain of the events would let the reading end.
    EXPECT_TRUE(sheet->grab().save(QStringLiteral(VORN_SCREENSHOTS "/import-tables-sheet-reading.png")));
    ASSERT_TRUE(processEventsUntil([&] { return !sheet->model().isLoading(); }, 30000));
    EXPECT_FALSE(reading->isVisible());
    // The sheet's own preview is let finish before a second viewer reads the same workbook.
    ASSERT_TRUE(previewed(*sheet));

    // A sheet being read: the circle beside "Loading..." over the preview.
    ImportTablesViewer viewer(*fixture.document);
    viewer.resize(500, 300);
    viewer.show();
    // The checks that follow run without a wait in between, so the viewer is seen before the
    // result of its reading is taken in.
    viewer.setTable(TableToImport(book, "S1"));
    auto* circle = viewer.findChild<StatusSpinner*>(QStringLiteral("ImportTablesSpinner"));
    ASSERT_TRUE(circle) << "a spinning circle, not a bar";
    EXPECT_TRUE(viewer.overlay()->isVisible());
    EXPECT_TRUE(circle->isVisible());
    EXPECT_TRUE(circle->isSpinning());
    EXPECT_TRUE(viewer.grab().save(QStringLiteral(VORN_SCREENSHOTS "/import-tables-viewer-loading.png")));
    // The viewer is a local variable and goes at the end of the test, so its reading is waited for
    // while it still exists.
    ASSERT_TRUE(processEventsUntil([&] { return !viewer.loader().isLoading(); }, 30000));
    EXPECT_FALSE(circle->isVisible());
    sheet->close();
}

TEST_F(ImportTablesSheetTest, SpaceTicksRowsAndTheOptionsPopoverReadsTheSheetAgain)
{
    const QString book = writeWorkbook(fixture.folder, QStringLiteral("book.xlsx"), {{"S1", 4}, {"S2", 2}});
    ImportTablesSheet* sheet = open({{book, {"S1", "S2"}}});
    ASSERT_TRUE(previewed(*sheet));
    ImportTablesTreeModel& tree = *sheet->model().treeModel();
    // A plain QModelIndex is not kept up to date by its model. It is used again near the end, so
    // it relies on the tree keeping its rows while sheets are ticked and options change.
    const QModelIndex group = tree.index(0, 0);

    // Down to S2, Space: both checked; the workbook's box is full.
    QTest::keyClick(sheet->picker(), Qt::Key_Down);
    QTest::keyClick(sheet->picker(), Qt::Key_Space);
    EXPECT_EQ(sheet->importButton()->text(), QStringLiteral("Import 2 Frames"));
    EXPECT_EQ(tree.data(group, Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    // Moving the highlight changed the previewed sheet, so its reading must end before the footer
    // is compared.
    ASSERT_TRUE(previewed(*sheet));
    EXPECT_EQ(sheet->viewer()->footer()->textLabel()->text(), QStringLiteral("2 rows, 2 columns")) << "S2 is highlighted";

    // The header box, by the keyboard: off, the first row is a row of data,
    // read again; the box keeps the focus.
    ImportTablesFooter* footer = sheet->viewer()->footer();
    QCheckBox* header = footer->headerBox();
    header->setFocus(Qt::TabFocusReason);
    QTest::keyClick(header, Qt::Key_Space);
    ASSERT_TRUE(previewed(*sheet));
    // S2 has a header and two rows of data. With the option off the header counts as data, 1 + 2 =
    // 3, and the first column is called "A" instead of "id".
    EXPECT_EQ(footer->textLabel()->text(), QStringLiteral("3 rows, 2 columns"));
    EXPECT_EQ(sheet->viewer()->tableView()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    EXPECT_FALSE(header->isChecked());
    EXPECT_TRUE(header->hasFocus()) << "the table is read again under the box";
    const TableToImport* s2 = sheet->model().selectedTable();
    ASSERT_TRUE(s2);
    EXPECT_FALSE(s2->sourceOptions->excelOption()->header);

    // The popover's "Header" is the same option; ticked there, the first row
    // names the columns again, and the box follows.
    QTest::mouseClick(footer->optionsButton(), Qt::LeftButton);
    ASSERT_TRUE(footer->isPopoverShown());
    // The popover's boxes are reached by position, 0 for "Header" and 2 for ignoring errors, so a
    // change of their order must be made here too.
    EXPECT_FALSE(footer->optionsPopover()->checkBox(0)->isChecked());
    EXPECT_TRUE(footer->optionsPopover()->checkBox(2)->isChecked()) << "ignore errors starts on";
    saveScreenshot(*footer->optionsPopover(), QStringLiteral("import-tables-options"));
    expectWalkable(*footer->optionsPopover());
    footer->optionsPopover()->checkBox(0)->click();
    ASSERT_TRUE(previewed(*sheet));
    EXPECT_EQ(sheet->viewer()->footer()->textLabel()->text(), QStringLiteral("2 rows, 2 columns"));
    EXPECT_EQ(sheet->viewer()->tableView()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("id"));
    EXPECT_TRUE(header->isChecked());
    // Asked for again and not reused: nothing here promises that the earlier pointer still leads
    // to the same table once the options have changed.
    s2 = sheet->model().selectedTable();
    ASSERT_TRUE(s2);
    EXPECT_TRUE(s2->sourceOptions->excelOption()->header);

    // The workbook's page: Deselect All clears both.
    sheet->picker()->setCurrentIndex(group);
    EXPECT_EQ(sheet->detailPage(), QStringLiteral("group"));
    // The workbook is shown by a title made from its file name: book.xlsx becomes "Book", without
    // the extension.
    EXPECT_EQ(sheet->groupLabel()->text(), QStringLiteral("2 tables inside <b>Book</b>"));
    EXPECT_EQ(sheet->groupSelectButton()->text(), QStringLiteral("Deselect All"));
    sheet->groupSelectButton()->click();
    EXPECT_EQ(sheet->groupSelectButton()->text(), QStringLiteral("Select All"));
    EXPECT_FALSE(sheet->importButton()->isEnabled());
    EXPECT_EQ(sheet->importButton()->text(), QStringLiteral("Import 0 Frames"));
    sheet->close();
}

TEST_F(ImportTablesSheetTest, ImportAddsTheCheckedSheetsAsFramesAndCloses)
{
    const QString book = writeWorkbook(fixture.folder, QStringLiteral("sales.xlsx"), {{"Q1", 3}, {"Q2", 4}, {"Q3", 5}});
    // The QPointer turns null when the sheet is deleted, and that is what the wait after the click
    // looks for.
    QPointer<ImportTablesSheet> sheet = open({{book, {"Q1", "Q2", "Q3"}}});
    // All three sheets are checked after this call, in spite of the `false`: taking Q2 out on the
    // next line leaves two, and the frames made are Q1 and Q3.
    sheet->model().setAllSelected(0, false);
    sheet->model().setTableChecked(sheet->model().groups()[0].tables[1].id, false);
    EXPECT_EQ(sheet->importButton()->text(), QStringLiteral("Import 2 Frames"));
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !sheet; }, 30000)) << "the sheet closes once the frames are there";
    std::vector<std::string> names;
    for (const auto& frame : fixture.document->frames())
        names.push_back(frame->name());
    // Sorted so that the comparison does not depend on the order in which the frames were added.
    std::sort(names.begin(), names.end());
    // A frame is named after its workbook's title and its sheet: sales.xlsx and Q1 give "Sales -
    // Q1".
    EXPECT_EQ(names, (std::vector<std::string>{"Sales - Q1", "Sales - Q3"}));
    EXPECT_EQ(opened, 2);
}

TEST_F(ImportTablesSheetTest, AWorkbookGoneBeforeImportIsSaidInTheSheetWhichStaysOpen)
{
    const QString book = writeWorkbook(fixture.folder, QStringLiteral("gone.xlsx"), {{"S", 2}});
    ImportTablesSheet* sheet = open({{book, {"S"}}});
    // The preview has to be over before the file is removed, so that the import is what meets the
    // loss and not the first reading.
    ASSERT_TRUE(previewed(*sheet));
    ASSERT_TRUE(QFile::remove(book));
    QTest::mouseClick(sheet->importButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return sheet->errorLabel()->isVisible(); }, 30000));
    // The message names the file with its extension, unlike the title on the workbook's page.
    EXPECT_EQ(sheet->errorLabel()->text(), QStringLiteral("\u201Cgone.xlsx\u201D is no longer there."));
    EXPECT_TRUE(sheet->isVisible());
    // A failed import leaves no frame behind, and the button stays enabled so that the person can
    // try again.
    EXPECT_TRUE(fixture.document->frames().empty());
    EXPECT_TRUE(sheet->importButton()->isEnabled());
    saveScreenshot(*sheet, QStringLiteral("import-tables-vanished"));
    sheet->close();
}

TEST_F(ImportTablesSheetTest, ASheetThatCannotBeReadSaysSoOverItsRows)
{
    const QString book = writeWorkbook(fixture.folder, QStringLiteral("odd.xlsx"), {{"S", 2}});
    // The request names a sheet the workbook does not have.
    ImportTablesSheet* sheet = open({{book, {"Missing"}}});
    // The loader ends in the ordinary way although it found nothing; the failure shows in the
    // overlay and the footer, each with its own words.
    ASSERT_TRUE(previewed(*sheet));
    EXPECT_TRUE(sheet->viewer()->overlay()->isVisible());
    EXPECT_EQ(sheet->viewer()->overlayLabel()->text(), QStringLiteral("Sheet is empty"));
    EXPECT_EQ(sheet->viewer()->footer()->textLabel()->text(), QStringLiteral("Sheet is empty, or no data could be read..."));
    EXPECT_TRUE(sheet->viewer()->footer()->warningMark()->isVisible());
    saveScreenshot(*sheet, QStringLiteral("import-tables-unreadable"));
    sheet->close();
}

} // namespace vorn
