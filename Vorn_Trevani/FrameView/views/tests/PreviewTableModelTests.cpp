// A frame's preview as an item model, over frames the real engine computed:
// the rules of item models (QAbstractItemModelTester), what each role reads,
// the titles typed ahead of a recomputation, the change-history marks, a
// reset over a million rows, and a new column standing among the columns.

#include "PipelineTestSupport.h"

#include "VornTrevani/FrameView/InsertedColumnModel.h"
#include "VornTrevani/FrameView/PreviewTableModel.h"
#include "VornTrevani/TableGrid/TableGridItemRoles.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// letter: text with an empty text and a NULL; n: integers; day: dates; items: lists.
constexpr const char* query = "SELECT * FROM (VALUES ('x', 1, DATE '2024-03-05', [1, 2]), ('', NULL, NULL, [3]), "
                              "(NULL, 3, DATE '2024-03-07', [4])) t(letter, n, day, items)";

// googletest builds a new fixture object for each test, so every test starts with a document of
// its own and no frame carries over.
class PreviewTableModelTest : public ::testing::Test {
protected:
    // Adds the query as a frame, waits for it to settle and hands it back. The checks are EXPECT
    // because an ASSERT returns without a value, which doesn't compile in a function that returns
    // a frame. A failed computation is therefore reported here, but the calling test goes on.
    std::shared_ptr<DataFrame> computed(const std::string& sql)
    {
        auto frame = fixture.addQueryFrame(sql, "letters");
        EXPECT_TRUE(settleFrame(fixture, *frame));
        // Either form of preview will do here; only the million-row test insists on arrowPreview.
        EXPECT_TRUE(frame->state()->arrowPreview || frame->state()->preview);
        return frame;
    }

    PipelineDocument fixture;
};

TEST_F(PreviewTableModelTest, CellsAndTitlesReadThePreviewWithNullApartFromTheEmptyText)
{
    auto frame = computed(query);
    PreviewTableModel model;
    // In Fatal mode a broken model rule ends the process where it happens. The tester is attached
    // while the model is still empty, so the change from no rows to three is checked as well.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0) << "no preview yet";
    model.setSnapshot(PreviewTableSnapshot::make(*frame));
    // The sizes are ASSERTs since the lines below index into columnTypes() and address cells by
    // fixed positions.
    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 4);

    EXPECT_EQ(model.index(0, 0).data(), QVariant(QStringLiteral("x")));
    // Qt compares a null QString and an empty one as equal, so it doesn't matter which of the two
    // the model returns. The isNull role on the next line is what sets this cell apart from row 2.
    EXPECT_EQ(model.index(1, 0).data(), QVariant(QString())) << "the empty text is a text";
    EXPECT_EQ(model.index(1, 0).data(TableGridRole::isNull), QVariant(false));
    EXPECT_FALSE(model.index(2, 0).data().isValid()) << "NULL has no display value";
    EXPECT_EQ(model.index(2, 0).data(TableGridRole::isNull), QVariant(true));
    EXPECT_EQ(model.index(0, 1).data(Qt::EditRole), QVariant(QStringLiteral("1")));
    EXPECT_EQ(model.index(0, 2).data(), QVariant(QStringLiteral("2024-03-05")));

    EXPECT_EQ(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("letter")));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal), QVariant(QStringLiteral("items")));
    // Section 2 is the third row, so its title is 2 + 1 = 3.
    EXPECT_EQ(model.headerData(2, Qt::Vertical), QVariant(QStringLiteral("3"))) << "rows count from 1";
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, TableGridRole::columnType).toString().toStdString(),
        model.columnTypes()[1].description());
    EXPECT_EQ(model.index(0, 1).data(TableGridRole::columnType), model.headerData(1, Qt::Horizontal, TableGridRole::columnType));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, TableGridRole::dateInputMode), QVariant(int(TableGridDateInputMode::date)));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, TableGridRole::dateInputMode), QVariant(int(TableGridDateInputMode::none)));
    // The four columns are sections 0 to 3, so 4 is the first one out of range and must give an
    // invalid value, not a title.
    EXPECT_FALSE(model.headerData(4, Qt::Horizontal).isValid());
}

// Two things decide whether a cell can be edited: the model's own switch, off at first, and the
// type of the cell's column.
TEST_F(PreviewTableModelTest, CellsAreEditableWhileTheModelIsExceptInListColumns)
{
    auto frame = computed(query);
    PreviewTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSnapshot(PreviewTableSnapshot::make(*frame));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setEditable(true);
    // One signal covers the whole table when the switch changes, not one for each of its 12 cells.
    // Item models have no separate signal for flags, so this is how a view learns of the change.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(2, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable) << "a list column";
}

// A typed title lies over the frame's own name without changing it, and lasts as long as the data
// stays the same.
TEST_F(PreviewTableModelTest, ATypedTitleStandsUntilAPreviewWithOtherDataComes)
{
    auto frame = computed(query);
    PreviewTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSnapshot(PreviewTableSnapshot::make(*frame));
    QSignalSpy titles(&model, &QAbstractItemModel::headerDataChanged);
    ASSERT_TRUE(model.setHeaderData(1, Qt::Horizontal, QStringLiteral("count")));
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("count")));
    EXPECT_EQ(model.columnNames()[1], "n") << "the frame's name is unchanged";
    EXPECT_FALSE(model.setHeaderData(9, Qt::Horizontal, QStringLiteral("x")));

    // The frame wasn't recomputed in between, so this new snapshot carries the data already shown
    // and must not drop the typed title.
    model.setSnapshot(PreviewTableSnapshot::make(*frame));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("count"))) << "the same data";
    // This frame is also added under the name "letters", so the name can't be what tells the two
    // apart.
    auto other = computed("SELECT 1 AS n");
    model.setSnapshot(PreviewTableSnapshot::make(*other));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("n")));
    // The title was typed over column 1, which the new one-column table doesn't even have; it must
    // be forgotten, not kept for a later table.
    EXPECT_FALSE(model.pendingTitle(1));
}

TEST_F(PreviewTableModelTest, MarksOfAStepColourTheirCellsAndTitlesAndSayWhereColumnsWereDeleted)
{
    auto frame = computed(query);
    PreviewTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setSnapshot(PreviewTableSnapshot::make(*frame));
    EXPECT_FALSE(model.index(0, 1).data(TableGridRole::diffMark).isValid());
    TableDiff step;
    step.columnChanges["n"] = ColumnChange::added();
    // A marker's number is the position where the deleted columns stood. 1 is the gap before
    // column 1, so section 1 reports "gone" as deleted before it. 4 equals the column count and
    // has no section of its own, so the last section, 3, reports "last" as deleted after it.
    step.deletedColumnMarkers = {{1, {"gone"}}, {4, {"last"}}};
    QSignalSpy cells(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy titles(&model, &QAbstractItemModel::headerDataChanged);
    model.setDiffAnnotation(std::make_shared<TableDiffAnnotation>(step));
    // Cells and titles are announced by different signals, and a view needs both to repaint the
    // marks; each comes once for the whole table.
    EXPECT_EQ(cells.count(), 1);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(model.index(0, 1).data(TableGridRole::diffMark).value<TableGridColor>(), TableDiffAnnotation::addedColumn);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, TableGridRole::diffMark).value<TableGridColor>(),
        TableDiffAnnotation::addedColumn);
    EXPECT_FALSE(model.index(0, 0).data(TableGridRole::diffMark).isValid());
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, TableGridRole::deletedColumnsBefore), QVariant(QStringList {"gone"}));
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, TableGridRole::deletedColumnsBefore).isValid());
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, TableGridRole::deletedColumnsAfter), QVariant(QStringList {"last"}));
    EXPECT_FALSE(model.headerData(2, Qt::Horizontal, TableGridRole::deletedColumnsAfter).isValid());
}

TEST_F(PreviewTableModelTest, AResetOverAMillionRowsReadsOnlyTheRowsAsked)
{
    auto frame = computed("SELECT range AS id, 'row ' || range AS label FROM range(1000000)");
    // consumedRows() below belongs to the arrow form of the preview, so the test can't go on with
    // the other one.
    ASSERT_TRUE(frame->state()->arrowPreview);
    const auto snapshot = PreviewTableSnapshot::make(*frame);
    PreviewTableModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setSnapshot(snapshot);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), frame->state()->arrowPreview->rowCount());
    // Taken after the reset and the row count, so the last check compares the count before and
    // after a single cell is read.
    const int64_t before = frame->state()->arrowPreview->consumedRows();
    EXPECT_EQ(model.index(10, 1).data(), QVariant(QStringLiteral("row 10")));
    // The bound is a fifth of the million rows: loose enough for reading in batches, yet far below
    // a full read.
    EXPECT_LT(frame->state()->arrowPreview->consumedRows(), 200'000) << "one batch or a few, never the whole preview";
    EXPECT_GE(frame->state()->arrowPreview->consumedRows(), before);
}

TEST_F(PreviewTableModelTest, ANewColumnStandsAmongThePreviewsColumnsAndFollowsItsSource)
{
    auto frame = computed(query);
    PreviewTableModel preview;
    preview.setSnapshot(PreviewTableSnapshot::make(*frame));
    // The model gets these two through lambdas that capture them by reference. The test can thus
    // change them later and call refresh(), and they must be declared before the model so that
    // they outlive it.
    std::optional<int64_t> position = 1;
    QString title = QStringLiteral("New Column");
    InsertedColumnModel model(preview,
        {[&] { return position; }, [&] { return title; }, [](int64_t row) { return QStringLiteral("v%1").arg(row); }});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("letter")));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal), QVariant(QStringLiteral("New Column")));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal), QVariant(QStringLiteral("n"))) << "the columns make room";
    EXPECT_EQ(model.index(2, 1).data(), QVariant(QStringLiteral("v2")));
    EXPECT_EQ(model.index(0, 2).data(), preview.index(0, 1).data());
    EXPECT_EQ(model.sourceColumn(1), std::nullopt);
    // Columns right of the new one sit one further along than in the source: shown column 3 is
    // source column 3 - 1 = 2. The new column itself has no source column.
    EXPECT_EQ(model.sourceColumn(3), 2);
    preview.setEditable(true);
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable) << "the new column has no values to change";
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);

    // A title typed over a source column reaches the source.
    ASSERT_TRUE(model.setHeaderData(2, Qt::Horizontal, QStringLiteral("count")));
    EXPECT_EQ(preview.pendingTitle(1), QStringLiteral("count"));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    preview.setDiffAnnotation(std::make_shared<TableDiffAnnotation>(TableDiff {}));
    ASSERT_EQ(changed.count(), 1) << "the source's changes pass through";
    // Argument 1 of dataChanged is the bottom right corner. The source's last column is 3, which
    // shows as 4 with the new column at 1.
    EXPECT_EQ(changed[0][1].value<QModelIndex>().column(), 4) << "moved to where they show";

    // The source has four columns, so 4, right after the last of them, is the furthest place the
    // new column can take; 9 is brought down to it.
    position = 9;
    model.refresh();
    EXPECT_EQ(model.insertedColumn(), 4) << "kept within the source's columns";
    EXPECT_EQ(model.headerData(4, Qt::Horizontal), QVariant(QStringLiteral("New Column")));
    // With no position there is no new column, and the model shows just the source's four.
    position.reset();
    model.refresh();
    EXPECT_EQ(model.columnCount(), 4);
    // The spy starts after both refreshes, so the one reset it counts comes from the source's new
    // snapshot.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    preview.setSnapshot(PreviewTableSnapshot::make(*frame));
    EXPECT_EQ(resets.count(), 1);
}

} // namespace
} // namespace vorn
