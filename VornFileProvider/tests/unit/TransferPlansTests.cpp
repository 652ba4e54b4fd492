// How transfers are cut: upload parts by size, read extents by range, batches.

#include "VornFileProvider/NameEscaping.h"
#include "VornFileProvider/TransferPlans.h"

#include <gtest/gtest.h>

using namespace vorn::fp;

namespace {

struct PlanCase {
    int64_t size;
    bool multipart;
    int64_t partSize;
    int64_t parts;
};

class UploadPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(UploadPlans, GoMultipartAbove10MiBInAtMost10000Parts)
{
    const PlanCase& sample = GetParam();
    const UploadPlan plan = uploadPlan(sample.size);
    EXPECT_EQ(plan.multipart, sample.multipart);
    if (sample.multipart) {
        EXPECT_EQ(plan.partSize, sample.partSize);
        EXPECT_EQ(plan.partCount, sample.parts);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, UploadPlans,
    ::testing::Values(PlanCase{0, false, 0, 1}, PlanCase{10'485'760, false, 0, 1}, PlanCase{10'485'761, true, 10'485'760, 2},
        PlanCase{20'971'521, true, 10'485'760, 3}, PlanCase{104'857'600'000, true, 10'485'760, 10'000},
        PlanCase{104'857'600'001, true, 10'485'761, 10'000}));

struct ExtentCase {
    int64_t location, length, alignment, fileSize;
    Extent extent;
};

class Extents : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(Extents, WidenTheRangeToTheAlignmentAndAQuarterMebibyte)
{
    const ExtentCase& sample = GetParam();
    EXPECT_EQ(partialFetchExtent(sample.location, sample.length, sample.alignment, sample.fileSize), sample.extent);
}

INSTANTIATE_TEST_SUITE_P(Ranges, Extents,
    ::testing::Values(ExtentCase{5000, 10, 4096, 10'000'000, {4096, 262'144}},
        ExtentCase{4096, 1'048'576, 4096, 10'000'000, {4096, 1'048'576}},
        ExtentCase{9'990'000, 100, 4096, 10'000'000, {9'986'048, 13'952}},
        ExtentCase{0, 10, 4096, 1'048'576, {0, -1}}, ExtentCase{0, 10, 4096, 1'048'577, {0, 262'144}},
        ExtentCase{10'002'432, 10, 4096, 10'000'000, {0, -1}}, ExtentCase{-1, 10, 4096, 10'000'000, {0, -1}},
        ExtentCase{100, 0, 4096, 10'000'000, {0, -1}}));

TEST(Batches, CutAListIntoRunsKeepingItsOrder)
{
    std::vector<int> keys(2500);
    for (int i = 0; i < 2500; ++i)
        keys[size_t(i)] = i;
    const auto runs = chunked(keys, 1000);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].size(), 1000u);
    EXPECT_EQ(runs[2].size(), 500u);
    EXPECT_EQ(runs[2].front(), 2000);
    EXPECT_TRUE(chunked(std::vector<int>{}, 1000).empty());
}

struct NameCase {
    std::string segment;
    std::string shown;
};

class Names : public ::testing::TestWithParam<NameCase> {};

TEST_P(Names, AreShownAsTheyAreOrUnderANameOfTheirOwn)
{
    EXPECT_EQ(displayName(GetParam().segment), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Segments, Names,
    ::testing::Values(NameCase{"report.csv", "report.csv"}, NameCase{"50%", "50%"}, NameCase{"", "%"},
        NameCase{".", "%2E"}, NameCase{"..", "%2E%2E"}, NameCase{"...", "..."},
        NameCase{std::string("a\0b", 3), "a%00b"}, NameCase{"caf\xC3\xA9", "caf\xC3\xA9"}));

TEST(Names, LongSegmentsAreCutOnACharacterAndToldApartByAHash)
{
    const std::string first = std::string(300, 'x');
    const std::string second = std::string(299, 'x') + "y";
    EXPECT_LE(displayName(first).size(), maximumNameBytes);
    EXPECT_NE(displayName(first), displayName(second));
    std::string umlauts;
    for (int i = 0; i < 150; ++i)
        umlauts += "\xC3\xA4";
    const std::string shown = displayName(umlauts);
    EXPECT_LE(shown.size(), maximumNameBytes);
    // Whole characters only, before the hash.
    EXPECT_EQ((shown.size() - 9) % 2, 0u);
    EXPECT_FALSE(isPlainName(umlauts));
    EXPECT_TRUE(isPlainName(std::string(255, 'x')));
}

} // namespace
