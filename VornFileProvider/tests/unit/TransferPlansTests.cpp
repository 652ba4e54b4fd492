// How transfers are cut (upload parts by size, read extents by range,
// batches), how far listings are followed, and the names key segments are
// shown under.

#include "VornFileProvider/ListingBounds.h"
#include "VornFileProvider/NameEscaping.h"
#include "VornFileProvider/TransferPlans.h"

#include <gtest/gtest.h>

#include <set>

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
    // A single upload has no parts to compare, so the 0 and 1 in the rows that are not multipart
    // are never checked.
    if (sample.multipart) {
        EXPECT_EQ(plan.partSize, sample.partSize);
        EXPECT_EQ(plan.partCount, sample.parts);
    }
}

// Exactly 10 MiB still goes in one piece; one byte more makes two parts, the second of a single
// byte. 104,857,600,000 bytes fill 10,000 parts of 10 MiB exactly. With one more byte that part
// size would need 10,001 parts, so the part grows to 10,485,761 bytes and the count stays at
// 10,000.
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

// Location 5000 moves down to 4096, and its 10 bytes widen to 262,144. A range already aligned and
// longer than that stays as it is. Near the end, 9,990,000 moves down to 9,986,048 and the length
// stops at the end of the file: 10,000,000 - 9,986,048 = 13,952. The answer {0, -1} stands where
// no partial range is given: a file of 1 MiB or less, a location past the end or negative, or a
// length of 0.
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
    // Each key holds its own index, so a third run that starts at 2000 shows that the two runs
    // before it took 1000 keys each and lost none.
    const auto runs = chunked(keys, 1000);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].size(), 1000u);
    EXPECT_EQ(runs[2].size(), 500u);
    EXPECT_EQ(runs[2].front(), 2000);
    // An empty list gives no runs at all, not one empty run, so a loop over the runs does nothing.
    EXPECT_TRUE(chunked(std::vector<int>{}, 1000).empty());
}

TEST(Listings, StopAtTheirBoundsAndSayWhich)
{
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::string>> pages; // entries, next token
        std::optional<std::string> cut;
        size_t followed; // pages asked for after the first
    };
    // The follower reads this variable through the lambda, so the test moves the clock by hand and
    // the time limit is tried without waiting.
    std::chrono::steady_clock::time_point now{};
    ListingBounds bounds;
    bounds.maximumEntries = 2500;
    bounds.maximumPages = 5;
    bounds.maximumTime = 10s;
    // The entry bound is checked on whole pages: 1000 and 2000 are under 2500, the third page
    // brings 3000, and the reason names that count, not the bound. With five pages allowed, four
    // are asked for after the first. A token equal to the one before ends the listing at once. An
    // empty token is the ordinary end and leaves no reason.
    const std::vector<Case> cases = {
        {"a listing that ends", {{1000, "a"}, {1000, "b"}, {10, ""}}, std::nullopt, 2},
        {"too many entries", {{1000, "a"}, {1000, "b"}, {1000, "c"}, {1000, "d"}}, "after 3000 entries", 2},
        {"pages of a few entries that never end", {{1, "a"}, {1, "b"}, {1, "c"}, {1, "d"}, {1, "e"}, {1, "f"}}, "after 5 pages", 4},
        {"the same page twice", {{10, "a"}, {10, "a"}, {10, "b"}}, "at a page the service sent twice", 1},
        {"too long", {{1, "a"}, {1, "slow"}, {1, "c"}}, "after 10 seconds", 1},
    };
    for (const Case& listing : cases) {
        // Without the reset, the 11 seconds a slow page adds would carry over into a listing
        // placed after it.
        now = {};
        ListingFollower follower(bounds, [&] { return now; });
        size_t followed = 0;
        for (const auto& [entries, next] : listing.pages) {
            // The token "slow" is a signal to this loop: the clock jumps past the 10 second bound
            // before the follower sees the page.
            if (next == "slow")
                now += 11s;
            if (!follower.follow(entries, next))
                break;
            ++followed;
        }
        EXPECT_EQ(follower.cut(), listing.cut) << listing.what;
        EXPECT_EQ(followed, listing.followed) << listing.what;
    }
    // The page bound grows with the entries, 30 pages for 3000, but does not shrink in step with
    // them: 50 entries still get 10 pages.
    const ListingBounds small = ListingBounds::ofEntries(3000);
    EXPECT_EQ(small.maximumEntries, 3000u);
    EXPECT_EQ(small.maximumPages, 30u);
    EXPECT_EQ(ListingBounds::ofEntries(50).maximumPages, 10u);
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

// A percent sign is escaped just where the name would otherwise read as an escape: "%2E" becomes
// "%252E", while "50%", "%zz" and the lower-case "%2e" stay. A lone "%" becomes "%25" because "%"
// is the name of the empty segment. The segment with a zero byte needs its length of 3, or the
// string would end after "a".
INSTANTIATE_TEST_SUITE_P(Segments, Names,
    ::testing::Values(NameCase{"report.csv", "report.csv"}, NameCase{"50%", "50%"}, NameCase{"", "%"},
        NameCase{".", "%2E"}, NameCase{"..", "%2E%2E"}, NameCase{"...", "..."},
        NameCase{std::string("a\0b", 3), "a%00b"}, NameCase{"caf\xC3\xA9", "caf\xC3\xA9"},
        // The escape character is escaped where it would read as an escape.
        NameCase{"%", "%25"}, NameCase{"%2E", "%252E"}, NameCase{"%2E%2E", "%252E%252E"}, NameCase{"%2F", "%252F"},
        NameCase{"%25", "%2525"}, NameCase{"a%41b", "a%2541b"}, NameCase{"%zz", "%zz"}, NameCase{"%2e", "%2e"},
        NameCase{"100%%", "100%%"}, NameCase{"%7E", "%257E"}));

TEST(Names, NoTwoSegmentsShareANameAndEachNameGivenReadsBackItsSegment)
{
    // Many of these come in pairs where one segment spells the name another is shown under: ".."
    // is shown as "%2E%2E", so the segment "%2E%2E" has to become "%252E%252E".
    const std::vector<std::string> segments = {"..", "%2E%2E", ".", "%2E", "", "%", "%25", "%2525", "same",
        std::string("\0", 1), "%00", "%2F", "a%41", "aA", "x%", std::string(300, 'l'), std::string(299, 'l') + "%7E"};
    std::set<std::string> names;
    for (const std::string& segment : segments) {
        const std::string name = displayName(segment);
        EXPECT_TRUE(names.insert(name).second) << "\"" << name << "\" is shown twice";
        EXPECT_LE(name.size(), maximumNameBytes);
        // A longer segment is cut, so its name cannot give it back; for those, just the length and
        // the uniqueness are checked.
        if (segment.size() <= maximumNameBytes)
            EXPECT_EQ(segmentOfName(name), std::optional<std::string>(segment)) << name;
    }
    EXPECT_TRUE(names.insert(nameBesideFolder("same")).second);
    EXPECT_TRUE(names.insert(markerFileName()).second);
}

TEST(Names, NamesOnlyTheFolderGivesCannotBeGiven)
{
    // No segment is shown under any of these. "%41" would stand for "A", which is not escaped, and
    // "%252" for "%2", which is shown as it is. An ending "%2F" marks a file beside a folder, and
    // "%7E" with 16 digits marks a cut name.
    for (const std::string name : {"%2F", "same%2F", "%41", "a%2Fb", "%252", "l%7E0123456789ABCDEF"})
        EXPECT_FALSE(segmentOfName(name)) << name;
    EXPECT_FALSE(segmentOfName(displayName(std::string(300, 'l'))));
    // The check is that a segment comes back, not which one: "%" gives an empty text, which still
    // counts as present.
    for (const std::string name : {"report.csv", "50%", "%zz", "%2E", "%", "%25", "a%00b"})
        EXPECT_TRUE(segmentOfName(name)) << name;
}

TEST(Names, AFileBesideAFolderOfItsNameGetsANameOfItsOwn)
{
    const auto object = [](std::string key, S3ObjectType type) {
        S3Object made;
        made.key = std::move(key);
        made.type = type;
        // The prefix "col/" takes 4 bytes and a folder's closing slash one more: "col/same/" has 9
        // bytes, so 9 - 5 leaves the 4 of "same".
        made.name = displayName(type == S3ObjectType::folder ? std::string_view(made.key).substr(4, made.key.size() - 5)
                                                             : std::string_view(made.key).substr(4));
        return made;
    };
    std::vector<S3Object> listing = {object("col/same", S3ObjectType::file), object("col/same/", S3ObjectType::folder),
        object("col/other", S3ObjectType::file), object("col/..", S3ObjectType::file), object("col/../", S3ObjectType::folder)};
    nameFilesBesideFolders(listing);
    std::vector<std::string> names;
    for (const S3Object& each : listing)
        names.push_back(each.name);
    // The file "same" comes before its folder in the listing and is renamed all the same, so the
    // order of the two must not matter. The folder keeps its name, and "other", with no folder
    // beside it, keeps its own.
    EXPECT_EQ(names, (std::vector<std::string>{"same%2F", "same", "other", "%2E%2E%2F", "%2E%2E"}));
    EXPECT_LE(nameBesideFolder(std::string(300, 'x')).size(), maximumNameBytes);
}

TEST(Names, LongSegmentsAreCutOnACharacterAndToldApartByAHash)
{
    // The two segments share their first 299 bytes, so the parts kept are alike and the hash alone
    // tells the names apart.
    const std::string first = std::string(300, 'x');
    const std::string second = std::string(299, 'x') + "y";
    EXPECT_LE(displayName(first).size(), maximumNameBytes);
    EXPECT_NE(displayName(first), displayName(second));
    std::string umlauts;
    // Each "ä" takes two bytes, so 150 of them make 300: the limit counts bytes, not characters.
    for (int i = 0; i < 150; ++i)
        umlauts += "\xC3\xA4";
    // The last 19 bytes are "%7E" and 16 digits of the digest. What stands before them must be
    // even in length, as an odd count would mean half an "ä".
    const std::string shown = displayName(umlauts);
    EXPECT_LE(shown.size(), maximumNameBytes);
    // Whole characters only, before the digest.
    EXPECT_EQ((shown.size() - 19) % 2, 0u);
    EXPECT_FALSE(isPlainName(umlauts));
    EXPECT_TRUE(isPlainName(std::string(255, 'x')));
}

} // namespace
