#include "VornCore/Preview/ArrowPreviewData.h"

#include "CVornCore/Preview/CPreviewEngine.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The preview of `sql`'s rows as the frame view reads it: lazily, batch by batch.
ArrowPreviewData previewOf(const std::string& sql, int64_t rows, int64_t limit = 1000000)
{
    static cvorn::CPreviewEngine engine("", "");
    auto outcome = engine.previewQueryAsArrow({"", sql, {}}, 0, limit);
    EXPECT_TRUE(outcome.isSuccess()) << cvorn::GetOutcomeError(outcome).message;
    return ArrowPreviewData(std::make_shared<ArrowStreamResult>(outcome.getValue()), rows, limit);
}

} // namespace

TEST(ArrowPreviewData, InfiniteDatesAndTimestampsShowAsInfinity)
{
    auto preview = previewOf(R"(
        SELECT * FROM (VALUES
            (TIMESTAMP 'infinity', DATE 'infinity', TIMESTAMPTZ 'infinity', 'infinity'::TIMESTAMP_MS),
            (TIMESTAMP '-infinity', DATE '-infinity', TIMESTAMPTZ '-infinity', '-infinity'::TIMESTAMP_MS),
            (TIMESTAMP '2024-03-01 12:00:00', DATE '2024-03-01', TIMESTAMPTZ '2024-03-01 12:00:00+00', '2024-03-01 12:00:00'::TIMESTAMP_MS)
        ) AS t(moment, day, zoned, millis))", 3);
    for (int64_t column = 0; column < 4; ++column) {
        EXPECT_EQ(preview.stringValue(column, 0), "infinity") << column;
        EXPECT_EQ(preview.stringValue(column, 1), "-infinity") << column;
    }
    EXPECT_EQ(preview.stringValue(1, 2), "2024-03-01");
    EXPECT_NE(preview.stringValue(0, 2), "infinity");
}

TEST(ArrowPreviewData, ReadsRowsAcrossBatchesOnDemandAndNothingPastTheLimit)
{
    auto preview = previewOf("SELECT i AS n FROM range(1, 10001) t(i)", 10000, 6000);
    EXPECT_EQ(preview.nRows(), 6000);
    EXPECT_EQ(preview.stringValue(0, 0), "1");
    EXPECT_LT(preview.consumedRows(), 6000) << "only the first batch is read for the first row";
    EXPECT_EQ(preview.stringValue(0, 5999), "6000");
    EXPECT_GT(preview.batches().size(), 1u);
    EXPECT_EQ(preview.stringValue(0, 2048), "2049");
    EXPECT_EQ(preview.stringValue(0, 6000), std::nullopt);
    EXPECT_TRUE(preview.isNull(0, -1));
}
