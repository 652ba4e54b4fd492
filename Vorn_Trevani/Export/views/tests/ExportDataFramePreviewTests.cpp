// The record preview as a person reads it: the first rows of a result under
// a two-line header (name over engine type), "NULL" dimmed only for a real
// null, the caller's row count kept even past the result's rows, and a new
// result rebuilding the columns from scratch.

#include "VornTrevani/ExportViews/ExportDataFramePreview.h"
#include "VornTrevani/TestSupport/WidgetTest.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// A result whose cells are given as they come from the engine: (true, text),
// (true, nothing) for a null, (false, nothing) for a cell it cannot give.
class FakeFrame final : public AnyMaterializedFrame {
public:
    // The outer vector holds rows and each inner one that row's cells in column order. getStringAt
    // checks the column against the number of names, not against the row's own length, so a row
    // needs at least as many cells as there are names.
    FakeFrame(std::vector<std::string> names, std::vector<CastableType> types, std::vector<std::vector<CellText>> rows)
        : m_names(std::move(names))
        , m_types(std::move(types))
        , m_rows(std::move(rows))
    {
    }
    const Uuid& id() const noexcept override { return m_id; }
    int64_t nColumns() const noexcept override { return int64_t(m_names.size()); }
    int64_t nRows() const noexcept override { return int64_t(m_rows.size()); }
    const std::vector<std::string>& columnNames() const noexcept override { return m_names; }
    const std::vector<CastableType>& columnTypes() const noexcept override { return m_types; }
    CellText getStringAt(int64_t column, int64_t row) const override
    {
        // A place outside the frame answers with the same pair as the unreadable cell below, so a
        // model that asks too far gets a refusal rather than a bad index.
        if (row < 0 || row >= nRows() || column < 0 || column >= nColumns())
            return {false, std::nullopt};
        // The arguments come column first, while the cells are stored row first, so the two
        // indexes swap here.
        return m_rows[size_t(row)][size_t(column)];
    }

private:
    // Two frames made from the same cells still differ in id, so two calls of ordersFrame() give
    // two distinct results.
    Uuid m_id = Uuid::random();
    std::vector<std::string> m_names;
    std::vector<CastableType> m_types;
    std::vector<std::vector<CellText>> m_rows;
};

CellText text(const char* value) { return {true, std::string(value)}; }
const CellText null{true, std::nullopt};
// Both constants carry no text; the flag in front is what separates a real null from a cell that
// was refused.
const CellText unreadable{false, std::nullopt};

// Three rows that hold the kinds of cell the tests compare: plain text, a null, the word NULL as
// data, an empty text and a refused cell. The cases in CellsTellANullFromTheTextNull name them by
// row and column, so a change of order here must be followed there.
std::shared_ptr<FakeFrame> ordersFrame()
{
    return std::make_shared<FakeFrame>(std::vector<std::string>{"id", "customer", "total"},
        std::vector<CastableType>{CastableType::BigInt(), CastableType::String(), CastableType::Double()},
        std::vector<std::vector<CellText>>{
            {text("1"), text("Ada"), text("12.5")},
            {text("2"), null, text("NULL")},
            {text("3"), text(""), unreadable},
        });
}

QString cell(const MaterializedFrameModel& model, int row, int column)
{
    // An invalid QVariant turns into an empty QString, so this helper cannot tell a missing value
    // from an empty text; the null role has to be asked for that.
    return model.data(model.index(row, column)).toString();
}

TEST(ExportDataFramePreview, HeadersShowNameOverEngineType)
{
    ExportDataFramePreview preview(ordersFrame(), 10);
    // The tester listens to the model's signals and aborts on an inconsistency, so it also checks
    // steps that have no expectation of their own.
    QAbstractItemModelTester tester(preview.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const MaterializedFrameModel& model = *preview.model();
    ASSERT_EQ(model.columnCount(), 3);
    const std::vector<std::pair<QString, QString>> expected{{"id", "BIGINT"}, {"customer", "STRING"}, {"total", "DOUBLE"}};
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), expected[size_t(column)].first);
        EXPECT_EQ(model.headerData(column, Qt::Horizontal, previewHeaderTypeRole).toString(),
            expected[size_t(column)].second);
        EXPECT_EQ(preview.tableView()->columnWidth(column), 100);
    }
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(), "id (BIGINT)");
    EXPECT_GE(preview.tableView()->horizontalHeader()->sizeHint().height(), 40);
    EXPECT_FALSE(preview.tableView()->horizontalHeader()->sectionsMovable());
}

// What the user sees: each row underlined, no lines between columns, and
// both header lines drawn inside the header's 40 px.
TEST(ExportDataFramePreview, RowsAreUnderlinedAndTheHeaderShowsBothLines)
{
    ExportDataFramePreview preview(ordersFrame(), 10);
    preview.resize(400, 300);
    preview.show();
    QTableView* table = preview.tableView();
    // The grab covers the viewport without the header, so the row and column viewport positions
    // below serve directly as pixel positions in the image.
    const QImage cells = table->viewport()->grab().toImage();
    // The second row's top less one is the last pixel line of the first row, where its underline
    // is expected.
    const int rowBottom = table->rowViewportPosition(1) - 1;
    const QColor line = table->palette().color(QPalette::Midlight);
    EXPECT_EQ(cells.pixelColor(50, rowBottom).rgb(), line.rgb()) << "a line under the first row";
    const int betweenColumns = table->columnViewportPosition(1) - 1;
    // Half way down the row keeps the probe off the underline, which has the very colour that must
    // be absent between the columns.
    const int middleOfRow = table->rowViewportPosition(0) + table->rowHeight(0) / 2;
    EXPECT_NE(cells.pixelColor(betweenColumns, middleOfRow).rgb(), line.rgb()) << "no line between the columns";

    QHeaderView* header = table->horizontalHeader();
    EXPECT_EQ(header->height(), 40);
    const QImage drawn = header->grab().toImage();
    // A sample of the bare header: x 95 is right of the counted span, which ends at 89, and y 2 is
    // above the first counted line, 5.
    const QColor fill = drawn.pixelColor(95, 2);
    // Counts the pixels in a band that differ from the fill; the bottom line is left out. Each of
    // the two bands below is 16 lines of 85 pixels, 1360 in all, so more than 10 asks for some
    // drawn text without depending on the font.
    const auto inked = [&](int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 5; x < 90; ++x)
                count += drawn.pixelColor(x, y) != fill;
        return count;
    };
    EXPECT_GT(inked(5, 21), 10) << "the name";
    EXPECT_GT(inked(22, 38), 10) << "the type under it";
}

TEST(ExportDataFramePreview, CellsTellANullFromTheTextNull)
{
    ExportDataFramePreview preview(ordersFrame(), 5);
    const MaterializedFrameModel& model = *preview.model();
    // The caller's row count holds, also past the result's last row.
    ASSERT_EQ(model.rowCount(), 5);
    // The foreground role is expected to be set for a null and unset otherwise: a valid colour is
    // what dims the cell, and the word NULL alone must not bring it.
    struct Case {
        int row, column;
        const char* shown;
        bool isNull;
    };
    const Case cases[] = {
        {0, 1, "Ada", false},
        {1, 1, "NULL", true}, // an engine null
        {1, 2, "NULL", false}, // a text that reads NULL is data
        {2, 1, "", false}, // an empty text
        {2, 2, "", false}, // a cell the engine refused
        {4, 0, "", false}, // past the result's rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        EXPECT_EQ(cell(model, c.row, c.column), QString::fromUtf8(c.shown));
        const QModelIndex index = model.index(c.row, c.column);
        EXPECT_EQ(model.data(index, previewIsNullRole).toBool(), c.isNull);
        EXPECT_EQ(model.data(index, Qt::ForegroundRole).isValid(), c.isNull);
    }
}

TEST(ExportDataFramePreview, NoResultHasNoColumnsButKeepsTheRowCount)
{
    // A null frame is a valid argument: it gives no columns, while the row count still comes from
    // the caller.
    ExportDataFramePreview preview(nullptr, 10);
    QAbstractItemModelTester tester(preview.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(preview.model()->columnCount(), 0);
    EXPECT_EQ(preview.model()->rowCount(), 10);
}

TEST(ExportDataFramePreview, ANewResultRebuildsColumnsAndScrollsToTheTop)
{
    std::vector<std::string> names;
    std::vector<CastableType> types;
    std::vector<CellText> row;
    // Thirty columns at the default 100 px need 3000 px in a 600 px widget, and forty rows do not
    // fit in 220 px, so both scroll bars get a range to test.
    for (int i = 0; i < 30; ++i) {
        names.push_back("column " + std::to_string(i));
        types.push_back(CastableType::Integer());
        row.push_back(text("a long value that does not fit in a hundred pixels"));
    }
    auto wide = std::make_shared<FakeFrame>(names, types, std::vector<std::vector<CellText>>(40, row));

    ExportDataFramePreview preview(wide, 40);
    QAbstractItemModelTester tester(preview.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    preview.resize(600, 220);
    preview.show();
    // The scroll bars' ranges depend on the laid-out size, so they are read after the window is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    EXPECT_EQ(preview.model()->columnCount(), 30);
    EXPECT_TRUE(preview.tableView()->horizontalScrollBar()->maximum() > 0);
    EXPECT_EQ(preview.tableView()->textElideMode(), Qt::ElideRight);
    // A widened column and a view scrolled to its end are left behind on purpose: without them the
    // width of 100 and the scroll value of 0 checked after setPreview would hold even if nothing
    // was reset.
    preview.tableView()->setColumnWidth(3, 250);
    preview.tableView()->verticalScrollBar()->setValue(preview.tableView()->verticalScrollBar()->maximum());
    // Saving a pixmap does not create the folder, so it has to exist first.
    QDir().mkpath(QStringLiteral(VORN_SCREENSHOTS));
    EXPECT_TRUE(preview.grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-record-preview-wide.png")));

    // The same widget and model take the new result, with the tester still attached, so the drop
    // from 30 columns to 3 must be announced to the view correctly.
    preview.setPreview(ordersFrame(), 10);
    EXPECT_EQ(preview.model()->columnCount(), 3);
    EXPECT_EQ(preview.model()->headerData(0, Qt::Horizontal).toString(), "id");
    EXPECT_EQ(preview.tableView()->columnWidth(0), 100);
    EXPECT_EQ(preview.tableView()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(preview.grab().save(QStringLiteral(VORN_SCREENSHOTS "/export-record-preview.png")));
}

TEST(ExportDataFramePreview, ShowsAnInMemoryResult)
{
    // The split-column sheet's results are in-memory columns: their nulls
    // come as the text "NULL" and are shown as data.
    MaterializedColumn<int64_t> numbers(0, "n", {int64_t(7), std::nullopt}, CastableType::BigInt());
    auto frame = std::make_shared<OldMaterializedFrame>(
        std::vector<AnyMaterializedColumnPtr>{std::make_shared<AnyMaterializedColumn>(numbers)});
    // Three rows are asked of a column with two values, so row 2 lies past the data and stays
    // blank.
    ExportDataFramePreview preview(frame, 3);
    EXPECT_EQ(cell(*preview.model(), 0, 0), "7");
    EXPECT_EQ(cell(*preview.model(), 1, 0), "NULL");
    EXPECT_EQ(cell(*preview.model(), 2, 0), "");
    EXPECT_EQ(preview.model()->headerData(0, Qt::Horizontal, previewHeaderTypeRole).toString(), "BIGINT");
}

} // namespace
} // namespace vorn
