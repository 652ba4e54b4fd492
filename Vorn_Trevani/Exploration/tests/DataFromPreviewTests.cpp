// One column of a loaded preview as a chart column, on DuckDB's Arrow
// stream: the bulk and the row path agree, the kinds follow the column type,
// and the result always has one value per preview row.

#include "VornTrevani/Exploration/ChartDataLoad.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Rows 0..n-1: n (every 7th null), d (a date), t (text).
std::shared_ptr<ArrowPreviewData> preview(int64_t rows, int64_t presentedRows)
{
    static const PreviewEngine engine(EngineCacheFolders {"", ""});
    const auto flow = FlowDataFrame::make(Uuid::random(), "rows",
        AnyFlowSource(UserProvidedQueryFlowSource("SELECT CASE WHEN range % 7 = 0 THEN NULL ELSE range * 1.5 END AS n, "
                                                  "DATE '1970-01-01' + range::INTEGER AS d, 'r' || range AS t FROM range("
                + std::to_string(rows) + ")",
            {}, {})));
    const AnalysisFrame frame(*flow);
    return std::make_shared<ArrowPreviewData>(engine.getPreviewAsArrow(frame, {}, int32_t(rows), false), presentedRows,
        presentedRows);
}

} // namespace

TEST(DataFromPreview, BulkAndRowPathsGiveTheSameNumbers)
{
    constexpr int64_t rows = 150'000; // several record batches
    const auto lazy = preview(rows, rows);
    const auto rowPath = dataFromPreview("n", *lazy);
    const auto full = preview(rows, rows);
    full->loadAllBatches();
    ASSERT_TRUE(full->streamExhausted());
    const auto bulk = dataFromPreview("n", *full);
    ASSERT_TRUE(rowPath && bulk);
    EXPECT_EQ(bulk->kind(), chart::DataKind::numeric);
    ASSERT_EQ(bulk->count(), size_t(rows));
    EXPECT_EQ(bulk->numericValues(), rowPath->numericValues());
    EXPECT_FALSE(bulk->numericValues()[0]);
    EXPECT_EQ(bulk->numericValues()[rows - 1], (rows - 1) * 1.5);
}

TEST(DataFromPreview, KindsFollowTheColumnTypes)
{
    const auto data = preview(3, 3);
    const auto dates = dataFromPreview("d", *data);
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->kind(), chart::DataKind::temporal);
    EXPECT_EQ(dates->numericValues()[2], 2 * 86'400'000.0);
    const auto texts = dataFromPreview("t", *data);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->kind(), chart::DataKind::categorical);
    EXPECT_EQ(texts->stringValues(), (std::vector<std::optional<std::string>> {"r0", "r1", "r2"}));
}

TEST(DataFromPreview, PadsMissingRowsAndGivesNothingForAnUnknownColumnOrACancel)
{
    const auto shortStream = preview(5, 8); // the preview says 8 rows, the stream holds 5
    shortStream->loadAllBatches();
    const auto padded = dataFromPreview("n", *shortStream);
    ASSERT_TRUE(padded);
    ASSERT_EQ(padded->count(), 8u);
    EXPECT_EQ(padded->numericValues()[4], 6.0);
    EXPECT_FALSE(padded->numericValues()[7]);
    const auto paddedText = dataFromPreview("t", *shortStream);
    ASSERT_EQ(paddedText->count(), 8u);
    EXPECT_FALSE(paddedText->stringValues()[6]);

    EXPECT_FALSE(dataFromPreview("N", *shortStream)) << "names are exact";
    const std::atomic<bool> raised = true;
    EXPECT_FALSE(dataFromPreview("n", *shortStream, &raised));
    EXPECT_FALSE(dataFromPreview("t", *preview(5, 5), &raised));
}
