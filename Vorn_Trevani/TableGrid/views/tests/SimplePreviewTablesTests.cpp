// The record-preview tables of the export sheets: an engine result's cells
// with "Error" and "NULL" told apart, a streamed preview read batch by batch
// as rows are asked, the "name (Type)" headers, and bounded, fixed-order
// columns.

#include "PipelineTestSupport.h"

#include "VornTrevani/TableGridViews/SimplePreviewTables.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <QAbstractItemModelTester>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;

// A fixed two by two frame whose four cells cover each outcome the table must tell apart: a text,
// an empty text, a null and a failed read.
class CellsFrame final : public AnyMaterializedFrame {
public:
    const Uuid& id() const noexcept override { return m_id; }
    int64_t nColumns() const noexcept override { return 2; }
    int64_t nRows() const noexcept override { return 2; }
    const std::vector<std::string>& columnNames() const noexcept override { return m_names; }
    const std::vector<CastableType>& columnTypes() const noexcept override { return m_types; }
    // The column comes first here, while the test's cases and QModelIndex put the row first, so
    // swapped arguments would show up as wrong cells.
    CellText getStringAt(int64_t column, int64_t row) const override
    {
        // The first member says whether the read succeeded and the second holds the text, if there
        // is one. Row 0 gives "Ada" and an empty text; row 1 gives a null in column 0 and a
        // failure in column 1.
        if (row == 0)
            return {true, column == 0 ? std::string("Ada") : std::string("")};
        return column == 0 ? CellText{true, std::nullopt} : CellText{false, std::nullopt};
    }

private:
    Uuid m_id = Uuid::random();
    std::vector<std::string> m_names{"name", "note"};
    std::vector<CastableType> m_types{CastableType::String(), CastableType::Integer()};
};

TEST(MaterializedFrameTableView, CellsTellErrorsNullsAndEmptyTextsApart)
{
    MaterializedFrameTableView table(std::make_shared<CellsFrame>());
    // In Fatal mode a breach of the item model contract aborts the run. The tester stays attached
    // until the test ends, so it also watches the reads below.
    QAbstractItemModelTester tester(table.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    const QAbstractItemModel& model = *table.model();
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 2);
    struct Case {
        int row, column;
        const char* shown;
        std::optional<QColor> colour; // none: the ordinary text colour
    };
    // The colour matters as much as the text: a cell that really holds the word "NULL" would read
    // the same as a null without it.
    const Case cases[] = {
        {0, 0, "Ada", std::nullopt},
        {0, 1, "", std::nullopt},
        {1, 0, "NULL", QGuiApplication::palette().color(QPalette::PlaceholderText)},
        {1, 1, "Error", QColor(Qt::red)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        const QModelIndex index = model.index(c.row, c.column);
        EXPECT_EQ(index.data().toString(), QString::fromUtf8(c.shown));
        const QVariant colour = index.data(Qt::ForegroundRole);
        // An ordinary cell must return an invalid variant, not some default colour, so that the
        // view falls back to its own text colour.
        EXPECT_EQ(colour.isValid(), c.colour.has_value());
        if (c.colour) {
            EXPECT_EQ(colour.value<QColor>(), *c.colour);
        }
    }
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "name");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, previewHeaderTypeRole).toString(),
        QString::fromStdString(CastableType::Integer().description()));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
        QStringLiteral("name (%1)").arg(QString::fromStdString(CastableType::String().description())));
}

TEST(MaterializedFrameTableView, NoFrameIsAnEmptyTable)
{
    MaterializedFrameTableView table(nullptr);
    QAbstractItemModelTester tester(table.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(table.model()->rowCount(), 0);
    EXPECT_EQ(table.model()->columnCount(), 0);
}

TEST(ArrowPreviewTableView, ReadsAStreamedPreviewAsRowsAreAskedAndKeepsColumnsInBounds)
{
    PipelineDocument fixture;
    // The range starts at 0, so row n has id n. Even ids get a null label: row 1 shows "row 1" and
    // row 2 shows NULL.
    auto frame = fixture.addQueryFrame(
        "SELECT range AS id, CASE WHEN range % 2 = 0 THEN NULL ELSE 'row ' || range END AS label FROM range(300000)",
        "rows");
    ASSERT_TRUE(settleFrame(fixture, *frame));
    ASSERT_TRUE(frame->state()->arrowPreview);
    const std::shared_ptr<ArrowPreviewData> preview = frame->state()->arrowPreview;

    ArrowPreviewTableView table(preview);
    QAbstractItemModelTester tester(table.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    table.resize(900, 300);
    table.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    const QAbstractItemModel& model = *table.model();
    EXPECT_EQ(model.rowCount(), preview->nRows());
    ASSERT_EQ(model.columnCount(), 2);
    // This has to run before the far row is asked for, since that read consumes the stream to its
    // end.
    EXPECT_LT(preview->consumedRows(), preview->nRows()) << "only the rows shown are read";

    const int far = model.rowCount() - 1;
    EXPECT_EQ(model.index(1, 1).data().toString(), "row 1");
    EXPECT_EQ(model.index(2, 1).data().toString(), "NULL");
    EXPECT_TRUE(model.index(2, 1).data(Qt::ForegroundRole).isValid()) << "a null is dimmed";
    EXPECT_FALSE(model.index(1, 1).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.index(far, 0).data().toString(), QString::number(far));
    // Rows count from 0, so reaching row 299999 means at least 300000 rows consumed.
    EXPECT_GE(preview->consumedRows(), far + 1) << "asking a far row reads the batches up to it";

    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "id");
    EXPECT_FALSE(table.horizontalHeader()->sectionsMovable());
    // Widths set from code are bounded too: 40 is raised to 100, and 900 is cut to 500.
    table.horizontalHeader()->resizeSection(0, 40);
    EXPECT_EQ(table.columnWidth(0), 100);
    table.horizontalHeader()->resizeSection(0, 900);
    EXPECT_EQ(table.columnWidth(0), 500);
}

} // namespace
} // namespace vorn
