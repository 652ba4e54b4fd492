// The preview table's parts on their own, over a frame the real engine
// computed: the request relay names the frame's columns for the grid's
// columns (also while a new column stands among them), refuses what nobody
// hears, and a table that may not rename its columns opens no rename field.

#include "PipelineTestSupport.h"

#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/FrameView/InsertedColumnModel.h"
#include "VornTrevani/FrameViewViews/PreviewTableController.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// Every test gets its own document and a computed frame of one row, with "id", "name" and "flag"
// at grid columns 0, 1 and 2. The column numbers and the row limits in the tests below rest on
// that shape.
class PreviewTableParts : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = fixture.addQueryFrame("SELECT 1 AS id, 'a' AS name, true AS flag", "small");
        // A fatal failure here keeps the test body from running, so the tests can take a loaded
        // preview for granted.
        ASSERT_TRUE(settleFrame(fixture, *frame));
    }

    // Builds the table straight over the frame, with no frame view around it, so a request is
    // heard only where a test attaches a listener. The checks are EXPECTs because a fatal
    // assertion cannot return from a function with a result.
    std::unique_ptr<PreviewTableController> shown(PreviewTableFeature features)
    {
        auto controller = PreviewTableController::make(*frame, features, &fixture.document->undoManager());
        EXPECT_TRUE(controller);
        controller->resize(600, 300);
        controller->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(controller.get()));
        return controller;
    }

    PipelineDocument fixture;
    std::shared_ptr<DataFrame> frame;
};

// "jumpToRow" for this frame with a whole row number within its rows selects
// that row; any other request is ignored.
TEST_F(PreviewTableParts, AJumpToRowNeedsAWholeNumberWithinThisFramesRows)
{
    auto controller = shown(PreviewTableFeature::allFeatures());
    TableGrid& grid = *controller->tableGrid();
    const QString id = QString::fromStdString(frame->id().toString());
    const QString other = QString::fromStdString(Uuid::random().toString());
    // The row goes in as a QVariant, so its type reaches the receiver unchanged and the cases can
    // tell 1, 1.0 and "1" apart.
    const auto request = [](const QString& frameId, const QVariant& row) {
        return QVariantMap {{NotificationKeys::frameId(), frameId}, {NotificationKeys::rowNumber(), row}};
    };
    struct Case {
        const char* name;
        QVariantMap userInfo;
        bool jumps;
    };
    // Requested rows count from one, the grid's from zero: 1 selects index 0, and 2 is already
    // past this frame's single row. 1.0 is whole in value but is refused because it arrives as a
    // double.
    const std::vector<Case> cases {
        {"the first row", request(id, qint64(1)), true},
        {"as an int", request(id, 1), true},
        {"a number as text", request(id, QStringLiteral("1")), false},
        {"a fraction", request(id, 1.0), false},
        {"beyond the last row", request(id, qint64(2)), false},
        {"another frame", request(other, qint64(1)), false},
        {"no number", {{NotificationKeys::frameId(), id}}, false},
    };
    for (const Case& row : cases) {
        // Clears the row selection, or row 0 left selected by an earlier case would pass for a
        // jump in a case that must be ignored.
        grid.restoreSelection(IndexSet {0}, {});
        NotificationCenter::shared().post(NotificationNames::jumpToRow(), nullptr, row.userInfo);
        drainEvents();
        EXPECT_EQ(grid.selectedRowIndexes() == IndexSet {0}, row.jumps) << row.name;
    }
}

TEST_F(PreviewTableParts, GridColumnsAreNamedAsTheFramesAlsoBesideAColumnBeingWritten)
{
    auto controller = shown(PreviewTableFeature::allFeatures());
    PreviewTableRequestRelay& requests = controller->requests();
    // The spy is also the listener: without a connection to this signal the relay would refuse the
    // request, as the test after this one shows.
    QSignalSpy deletions(&requests, &PreviewTableRequestRelay::deleteColumnsRequested);
    requests.deleteColumns(IndexSet {0, 2});
    ASSERT_EQ(deletions.count(), 1);
    EXPECT_EQ(deletions[0][0].value<PreviewTableRequestRelay::ColumnNames>(),
        (PreviewTableRequestRelay::ColumnNames {"id", "flag"}));

    // The new column stands at grid column 1, so the grid reads id, New, name, flag. Deleting grid
    // columns 0, 1 and 2 therefore names "id" and "name": 1 is skipped and 2 maps back to the
    // frame's column 1.
    InsertedColumnModel inserted(controller->model(),
        {[] { return std::optional<int64_t>(1); }, [] { return QStringLiteral("New"); }, [](int64_t) { return QString(); }});
    controller->showInsertedColumn(&inserted);
    EXPECT_EQ(controller->tableGrid()->numberOfColumns(), 4);
    requests.deleteColumns(IndexSet {0, 1, 2});
    ASSERT_EQ(deletions.count(), 2);
    EXPECT_EQ(deletions[1][0].value<PreviewTableRequestRelay::ColumnNames>(),
        (PreviewTableRequestRelay::ColumnNames {"id", "name"}))
        << "the new column has no name of the frame's; the columns after it are shifted";
    // The controller was handed the address of a local that is destroyed before it, so the column
    // is taken off first.
    controller->showInsertedColumn(nullptr);
}

TEST_F(PreviewTableParts, ARequestNobodyHearsIsRefused)
{
    auto controller = shown(PreviewTableFeature::allFeatures());
    // Listens to refusals alone; the duplicate request itself stays without a listener.
    QSignalSpy refusals(&controller->requests(), &PreviewTableRequestRelay::refused);
    controller->requests().duplicateColumns(IndexSet {1});
    EXPECT_EQ(refusals.count(), 1) << "a table without an owner only displays";
    EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
}

TEST_F(PreviewTableParts, ADoubleClickedTitleOpensTheRenameFieldOnlyWhereColumnsMayBeRenamed)
{
    for (const auto& [features, opens] : {std::pair {PreviewTableFeature::none(), false},
             std::pair {PreviewTableFeature::allFeatures(), true}}) {
        auto controller = shown(features);
        TableGrid& grid = *controller->tableGrid();
        TableGridHeaderView& titles = *grid.columnHeaderView();
        // The column's middle is in the grid's coordinates, and 12 pixels from the grid's top
        // falls within the titles; the click needs the header's own coordinates.
        const QRectF column = grid.rectOfColumn(1);
        QTest::mouseDClick(&titles, Qt::LeftButton, Qt::NoModifier,
            titles.mapFrom(&grid, QPoint(int(column.center().x()), 12)));
        EXPECT_EQ(grid.headerEditIndex().has_value(), opens) << features.rawValue;
        EXPECT_EQ(titles.renameField() != nullptr, opens);
    }
}

} // namespace
} // namespace vorn
