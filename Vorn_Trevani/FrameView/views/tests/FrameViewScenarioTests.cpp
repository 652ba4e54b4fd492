// The main road through a frame's view against the real engine: a generated
// CSV opens in the frame's view, the rows show, the table scrolls to its
// end, a column is renamed, cast, sorted and deleted through the column
// menu, a cell is edited, and undo takes every change back to the original.
//
// Offscreen it runs over a small file. Under a real display it is run with
// VORN_SCENARIO_ROWS=1000000 and VORN_SCENARIO_SCREENSHOTS=<folder>, and
// writes a picture of every stage for a person to look at.

#include "PipelineTestSupport.h"

#include "VornTrevani/ColumnOpsViews/PreviewTableColumnMenu.h"
#include "VornTrevani/FrameViewViews/DataFrameFooterView.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/FrameViewViews/PreviewTableController.h"
#include "VornTrevani/TableGridViews/TableGrid.h"

#include <QDir>
#include <QLabel>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

int scenarioRows()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("VORN_SCENARIO_ROWS", &ok);
    return ok && rows > 0 ? rows : 2000;
}

class FrameViewScenario : public ::testing::Test {
protected:
    FrameViewScenario()
    {
        frame = fixture.addFileFrame(fixture.writeFile("sales.csv", generatedCsv(scenarioRows())), "sales");
        view = std::make_unique<DataFrameView>(*frame, ContainerType::Tab, PreviewTableFeature::allFeatures());
        view->resize(1200, 640);
        view->show();
    }

    PreviewTableController* controller() const { return view->body()->table()->previewTableController(); }
    TableGrid& grid() const { return *controller()->tableGrid(); }
    QString footer() const { return view->footer()->footerText()->label()->accessibleDescription(); }
    std::vector<std::string> names() const { return controller()->model().columnNames(); }
    QString cellText(int64_t column, int64_t row) const { return grid().objectValue(column, row).toString(); }

    // A new preview of the frame arrived (after `previous`), the frame no
    // longer loads its preview and the table shows it. Distributions may
    // still be computed: the table does not wait for them, nor does the user.
    bool settled(const std::shared_ptr<ArrowPreviewData>& previous = nullptr, int timeoutMs = 300000)
    {
        return processEventsUntil([&] { return frame->state()->arrowPreview && frame->state()->arrowPreview != previous; }, timeoutMs)
            && processEventsUntil([&] { return !frame->state()->isLoadingPreview && frame->state()->shape; }, timeoutMs) && controller()
            && processEventsUntil([&] { return controller()->model().showsSameData(*PreviewTableSnapshot::make(*frame)); }, timeoutMs);
    }
    // Held while a step runs, so the next preview cannot reuse its address.
    std::shared_ptr<ArrowPreviewData> currentPreview() const { return frame->state()->arrowPreview; }

    void screenshot(const char* stage)
    {
        const QString folder = qEnvironmentVariable("VORN_SCENARIO_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        drainEvents();
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/frameview-%1.png").arg(QString::fromUtf8(stage));
        EXPECT_TRUE(view->grab().save(path)) << path.toStdString();
    }

    void choose(int64_t column, const QString& title)
    {
        auto menu = controller()->menus().columnMenu(column);
        QAction* action = menu->findAction(title);
        ASSERT_TRUE(action) << title.toStdString();
        ASSERT_TRUE(action->isEnabled()) << title.toStdString();
        action->trigger();
    }

    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
    std::unique_ptr<DataFrameView> view;
};

TEST_F(FrameViewScenario, RenameCastSortDeleteEditThenUndoEverything)
{
    const int rows = scenarioRows();
    const QString originalFooter = QStringLiteral("%1 rows, 5 columns").arg(QLocale().toString(rows))
        + (rows > 50000 ? QStringLiteral(" \u2013 showing 50,000 rows") : QString());
    ASSERT_TRUE(settled());
    EXPECT_EQ(footer(), originalFooter);
    EXPECT_EQ(names(), (std::vector<std::string> {"id", "name", "flag", "day", "amount"}));
    EXPECT_EQ(cellText(0, 0), "1");
    screenshot("1-first-rows");

    const int64_t shown = std::min(rows, 50000);
    grid().jumpToRow(shown, false, true);
    EXPECT_EQ(cellText(0, shown - 1), QString::number(shown)) << "the last row of the preview reads from its last batch";
    screenshot("2-scrolled-to-end");
    grid().jumpToRow(1, false, true);

    // Rename through the header's in-place edit.
    const IndexSet selectionBefore = grid().selectedColumnIndexes();
    std::shared_ptr<ArrowPreviewData> before = currentPreview();
    controller()->requests().renameColumn(1, QStringLiteral("label"));
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(names()[1], "label");
    screenshot("3-renamed");

    before = currentPreview();
    choose(0, QStringLiteral("Double"));
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(controller()->model().columnTypes()[0], CastableType::Double());
    screenshot("4-cast");

    grid().selectColumns(IndexSet {4});
    before = currentPreview();
    choose(4, QStringLiteral("Descending"));
    ASSERT_TRUE(settled(before));
    // A double reads as the engine writes it, with its ".0".
    EXPECT_EQ(cellText(0, 0), QString::number(rows) + QStringLiteral(".0")) << "the largest amount first";
    screenshot("5-sorted");

    grid().selectColumns(IndexSet {2});
    before = currentPreview();
    choose(2, QStringLiteral("Delete"));
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(names(), (std::vector<std::string> {"id", "label", "day", "amount"}));
    screenshot("6-deleted");

    before = currentPreview();
    grid().setObjectValue(QStringLiteral("edited"), 1, 0);
    ASSERT_TRUE(settled(before));
    EXPECT_EQ(cellText(1, 0), "edited");
    screenshot("7-edited");

    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        before = currentPreview();
        fixture.document->undoManager().undo();
        ASSERT_TRUE(settled(before));
    }
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    EXPECT_EQ(names(), (std::vector<std::string> {"id", "name", "flag", "day", "amount"}));
    EXPECT_EQ(cellText(0, 0), "1");
    EXPECT_EQ(cellText(1, 0), "name1");
    EXPECT_EQ(footer(), originalFooter);
    EXPECT_EQ(grid().selectedColumnIndexes(), selectionBefore) << "the selection before the first change";
    screenshot("8-undone");
}

} // namespace
} // namespace vorn
