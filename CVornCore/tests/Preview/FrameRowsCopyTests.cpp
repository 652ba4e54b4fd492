// A frame's rows copied into a Parquet file within a row and a byte budget:
// whole when the frame fits, stopped at whichever budget it passes.

#include "CVornCore/Preview/CPreviewEngine.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"

#include "Support/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

using namespace cvorn;
using namespace cvorn::testing;
namespace fs = std::filesystem;

namespace {

// Each test copies one frame to the same path, and reads how the copy ended: whole, or stopped at
// the row or the byte budget.
class FrameRowsCopy : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        fs::create_directories(path("Checkpoints"));
        fs::create_directories(path("copies"));
        engine = CPreviewEngine("", path("Checkpoints"));
    }

    [[nodiscard]] std::string copyPath() const { return path("copies/rows.parquet"); }

    // ASSERT macros need a void function, so a failed copy is recorded with ADD_FAILURE and some
    // value still returned. A test that expects moreBytes fails then too, by the recorded failure.
    CRowsCopyEnd copy(const CFlowDataFrame& frame, int64_t maxRows, uint64_t maxBytes) const
    {
        auto outcome = engine.copyFrameRows(frame, CExternalCredentials{}, copyPath(), maxRows, maxBytes);
        if (!outcome.isSuccess()) {
            ADD_FAILURE() << GetOutcomeError(outcome).code << ": " << GetOutcomeError(outcome).message;
            return CRowsCopyEnd::moreBytes;
        }
        return outcome.getValue();
    }

    // Only a placeholder: SetUp replaces it once the checkpoint folder exists.
    CPreviewEngine engine{"", ""};
};

TEST_F(FrameRowsCopy, AFrameWithinItsBudgetsIsCopiedWhole)
{
    const auto frame = localFrame(write("numbers.parquet", "SELECT i AS n, 'v' || i AS t FROM range(1000) t(i)"));
    // The row budget is inclusive: 1000 rows fit 1000, and the 1001 of the next test do not.
    EXPECT_EQ(copy(*frame, 1000, uint64_t(1) << 20), CRowsCopyEnd::whole);
    const auto copied = localFrame(copyPath(), {}, frameIdB);
    EXPECT_EQ(previewTable(engine, *copied, nullptr, 3), (Table{{"n", "t"}, {{"0", "v0"}, {"1", "v1"}, {"2", "v2"}}}));
    // The preview shows three rows only; the count shows that the rest arrived.
    auto shape = engine.getFrameShape(*copied, CExternalCredentials{});
    ASSERT_TRUE(shape.isSuccess());
    EXPECT_EQ(shape.getValue().nRows, 1000);
}

TEST_F(FrameRowsCopy, AFrameOfMoreRowsStopsAtTheRowBudget)
{
    const auto frame = localFrame(write("numbers.parquet", "SELECT i AS n FROM range(1001) t(i)"));
    EXPECT_EQ(copy(*frame, 1000, uint64_t(1) << 20), CRowsCopyEnd::moreRows);
}

TEST_F(FrameRowsCopy, AFrameOfLargeValuesStopsAtTheByteBudget)
{
    // A hundred megabytes of text that does not compress.
    const auto frame = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q",
        "SELECT i, sha256(i::VARCHAR) || sha256((i + 1)::VARCHAR) AS t FROM range(1500000) t(i)", {}, {})));
    // The 1.5 million rows stay below the row budget, so only bytes can stop this: 128 hex digits
    // a row make 192 million characters, against 1 MiB.
    EXPECT_EQ(copy(*frame, 10000000, uint64_t(1) << 20), CRowsCopyEnd::moreBytes);
    std::error_code error;
    // The copy may overshoot its budget, but not sixteenfold. On an error file_size gives the
    // largest value, so a missing file fails here too.
    EXPECT_LT(fs::file_size(copyPath(), error), uint64_t(16) << 20) << "the copy went on past its budget";
}

// A copy that ends before the watch looks at the file again.
TEST_F(FrameRowsCopy, AFileWrittenAtOnceIsHeldToTheByteBudgetToo)
{
    const auto frame = localFrame(write("numbers.parquet", "SELECT i AS n, 'v' || i AS t FROM range(1000) t(i)"));
    EXPECT_EQ(copy(*frame, 1000, 64), CRowsCopyEnd::moreBytes);
}

TEST_F(FrameRowsCopy, ACancelEndsTheCopy)
{
    // The filter keeps about one row in 100,000, some million in all: a long scan that writes
    // little and reaches neither budget.
    const auto frame = frameOver(CAnyFlowSource(CUserProvidedQuerySource("Q",
        "SELECT i FROM range(100000000000) t(i) WHERE hash(i) % 100000 = 0", {}, {})));
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        engine.CancelExportsForFrame(frame->id());
    });
    // Called directly, since copy() would record the expected cancel as a failure.
    auto outcome = engine.copyFrameRows(*frame, CExternalCredentials{}, copyPath(), 100000000000, uint64_t(1) << 30);
    // Joined before the assertions: a failed ASSERT returns, and destroying a joinable thread ends
    // the process.
    canceller.join();
    ASSERT_FALSE(outcome.isSuccess());
    EXPECT_EQ(GetOutcomeError(outcome).code, "error.task.cancelled");
}

} // namespace
