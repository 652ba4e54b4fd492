// Frame records and source records: the frame hash, the source hashes and
// codes, and the sharing rules of nested frames.

#include "CVornCore/Records/CAthenaFlowSource.h"
#include "CVornCore/Records/CBigQueryFlowSource.h"
#include "CVornCore/Records/CClickHouseFlowSource.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Records/CMotherDuckFlowSource.h"
#include "CVornCore/Records/CPostgresFlowSource.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CSnowflakeFlowSource.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Records/PostgresSslMode.h"
#include "CVornCore/Hashing/StableHash.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>

using namespace cvorn;
using testing::ElementsAre;

namespace {

// Default id for frames built by localFrame. Tests where the id matters pass their own, since the
// id enters a query source's hash but not a frame's or a union's.
const std::string frameId = "0F2C1A3B-4D5E-4F60-8172-93A4B5C6D7E8";

// Builds a frame over a local file with no reader options. The source id is derived from the path,
// so "/a.csv" gives "SRC-/a.csv"; tests may ignore it because source ids stay out of the hash. The
// steps are taken by value and moved into the frame.
CFlowDataFramePtr localFrame(const std::string& path, std::vector<CAnyTransform> steps = {},
    const std::string& id = frameId, const std::string& name = "sales")
{
    return std::make_shared<const CFlowDataFrame>(
        id, name, CAnyFlowSource(CLocalFlowSource("SRC-" + path, path)), std::move(steps));
}

// A frame over a remote table, needed where a test must see a second location or kind beside the
// local file.
CFlowDataFramePtr postgresFrame()
{
    return std::make_shared<const CFlowDataFrame>("P", "pg",
        CAnyFlowSource(CPostgresFlowSource("S", "db.example", 5432, PostgresSslMode::require, "d", "public", "t")));
}

// With no steps the step seed stays 0, and XOR with 0 leaves the source hash as it is. A frame
// without steps therefore cannot be told from its bare source by hash alone.
TEST(FrameRecord, WithoutStepsHashesToItsSource)
{
    const auto frame = localFrame("/data/a.csv");
    EXPECT_EQ(frame->hash(), frame->source().hash());
}

// Rebuilds the frame hash by hand: fold the step hashes into a seed that starts at 0, shift the
// seed left by one bit, then XOR it with the source hash. Changing the starting seed, the shift or
// the fold order alters the hash of each frame that has steps.
TEST(FrameRecord, FoldsStepHashesAndShiftsTheSeed)
{
    const CAnyTransform first(CKeepColumnsTransform({"a"}));
    const CAnyTransform second(CRenameColumnTransform("a", "b"));

    const auto one = localFrame("/data/a.csv", {first});
    const uint64_t h = one->source().hash();
    const uint64_t t = first.hash();
    // The one-step case is written out with the constant instead of calling combine, so it also
    // fixes what combine does on a zero seed: it yields 0x9e3779b9 plus the step hash.
    EXPECT_EQ(one->hash(), h ^ ((0x9e3779b9ULL + t) << 1));

    const auto two = localFrame("/data/a.csv", {first, second});
    uint64_t seed = 0;
    stablehash::combine(seed, first.hash());
    stablehash::combine(seed, second.hash());
    EXPECT_EQ(two->hash(), h ^ (seed << 1));
}

// Two frames that read the same file through the same steps are equal by hash whatever they are
// called. Step order has to count, because keeping column "a" and then renaming it is a different
// recipe from renaming "a" first and then looking for it.
TEST(FrameRecord, HashIgnoresIdAndNameButNotStepOrder)
{
    const CAnyTransform keep(CKeepColumnsTransform({"a"}));
    const CAnyTransform rename(CRenameColumnTransform("a", "b"));
    EXPECT_EQ(localFrame("/x.csv", {keep}, "ID-1", "one")->hash(), localFrame("/x.csv", {keep}, "ID-2", "two")->hash());
    EXPECT_NE(localFrame("/x.csv", {keep, rename})->hash(), localFrame("/x.csv", {rename, keep})->hash());
}

// Compares record addresses, not contents. After a frame copy both frames point at one source
// record, while each holds its own step records. The equal hash at the end shows that the
// duplicated steps kept their content.
TEST(FrameRecord, CopiesShareTheSourceAndCopyTheSteps)
{
    const auto frame = localFrame("/x.csv", {CAnyTransform(CKeepColumnsTransform({"a"}))});
    const CFlowDataFrame copy = *frame;
    EXPECT_EQ(&copy.source().record(), &frame->source().record());
    EXPECT_NE(&copy.transforms()[0].record(), &frame->transforms()[0].record());
    EXPECT_EQ(copy.hash(), frame->hash());
}

TEST(FrameRecord, ContentHashIsPinnedAcrossRuns)
{
    // Persisted as a key of remembered descriptions: this value must never change.
    const CFlowDataFrame frame("F", "n",
        CAnyFlowSource(CLocalFlowSource("S", "/data/sales.csv")),
        {CAnyTransform(CRenameColumnTransform("price", "cost"))});
    // Uses the same path as the local pin in SourceHashesArePinnedAcrossRuns. If both fail, look
    // at the source hash first; if only this one fails, look at the rename step's hash or at the
    // way steps are folded into the frame. The value is streamed in hex so that a failure can be
    // compared with the literal.
    EXPECT_EQ(frame.hash(), 0xab7fb01379b82912ULL) << std::hex << frame.hash();
}

// Each entry builds a source with one field changed from the base.
struct SourceVariant {
    // Serves both as the trace label while the variant is checked and as the name reported when a
    // later variant collides with it.
    const char* name;
    // Deferred construction: the source is built inside expectAllDistinct, after the trace label
    // is set, so a failure while building is also reported under the variant's name.
    std::function<CAnyFlowSource()> make;
};

// Base option for the csv variants. A variant only proves something if it sets a field to a value
// other than the one here, for instance maxLineSize 1024 against 2097152. Fields not set here,
// such as skipRows and nullString, keep the defaults of the option type, so their variants must
// differ from those defaults.
CCSVSourceOption csvOption()
{
    CCSVSourceOption option;
    option.delimiter = ",";
    option.quote = "\"";
    option.escape = "\"";
    option.header = true;
    option.encoding = "utf-8";
    option.maxLineSize = 2097152;
    return option;
}

// Checks all pairs in one list by using the hash as a map key. Sources from separate calls are not
// compared with each other, so variants that must differ have to be in the same list.
void expectAllDistinct(const std::vector<SourceVariant>& variants)
{
    std::map<uint64_t, std::string> seen;
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.name);
        const uint64_t hash = variant.make().hash();
        // emplace leaves an existing entry alone and returns an iterator to it, which is how the
        // failure message can name the earlier variant with the same hash.
        const auto [it, inserted] = seen.emplace(hash, variant.name);
        EXPECT_TRUE(inserted) << "same hash as " << it->second;
    }
}

// Two sources that would read different data must not share a hash, otherwise results kept for one
// could be taken for the other. A new field that affects reading needs a variant in these lists.
TEST(SourceRecords, EveryFieldThatChangesWhatIsReadChangesTheHash)
{
    // Takes a fresh base option on each call, lets the callback alter it, and builds a source on a
    // fixed path, so the option is the one thing that varies between csv entries.
    auto csv = [](auto change) {
        auto option = csvOption();
        change(option);
        return CAnyFlowSource(CLocalFlowSource("S", "/a.csv", option));
    };
    // Keeps the "/a.csv" path although the option is for a spreadsheet. With the path equal, only
    // the option can separate the excel entries from the csv and plain ones.
    auto excel = [](auto change) {
        CExcelSourceOption option;
        option.sheet = "Sheet1";
        change(option);
        return CAnyFlowSource(CLocalFlowSource("S", "/a.csv", option));
    };
    // Local sources without an option, with csv options and with excel options share one list, so
    // having no option must also differ from having the base one. Flags with the same name in both
    // option types, such as header and allVarchar, are varied once for each type.
    expectAllDistinct({
        {"plain", [] { return CAnyFlowSource(CLocalFlowSource("S", "/a.csv")); }},
        {"other path", [] { return CAnyFlowSource(CLocalFlowSource("S", "/b.csv")); }},
        {"csv", [&] { return csv([](auto&) {}); }},
        {"csv delimiter", [&] { return csv([](auto& o) { o.delimiter = ";"; }); }},
        {"csv quote", [&] { return csv([](auto& o) { o.quote = "'"; }); }},
        {"csv escape", [&] { return csv([](auto& o) { o.escape = "\\"; }); }},
        {"csv header", [&] { return csv([](auto& o) { o.header = false; }); }},
        {"csv skipRows", [&] { return csv([](auto& o) { o.skipRows = 2; }); }},
        {"csv encoding", [&] { return csv([](auto& o) { o.encoding = "latin-1"; }); }},
        {"csv nullString", [&] { return csv([](auto& o) { o.nullString = "NA"; }); }},
        {"csv ignoreErrors", [&] { return csv([](auto& o) { o.ignoreErrors = true; }); }},
        {"csv nullPadding", [&] { return csv([](auto& o) { o.nullPadding = true; }); }},
        {"csv allVarchar", [&] { return csv([](auto& o) { o.allVarchar = true; }); }},
        {"csv comment", [&] { return csv([](auto& o) { o.comment = "#"; }); }},
        {"csv maxLineSize", [&] { return csv([](auto& o) { o.maxLineSize = 1024; }); }},
        {"csv discovered", [&] { return csv([](auto& o) { o.discovered = true; }); }},
        {"csv lenient", [&] { return csv([](auto& o) { o.lenient = true; }); }},
        {"excel", [&] { return excel([](auto&) {}); }},
        {"excel sheet", [&] { return excel([](auto& o) { o.sheet = "Sheet2"; }); }},
        {"excel header", [&] { return excel([](auto& o) { o.header = true; }); }},
        {"excel allVarchar", [&] { return excel([](auto& o) { o.allVarchar = true; }); }},
        {"excel ignoreErrors", [&] { return excel([](auto& o) { o.ignoreErrors = true; }); }},
        {"excel stopAtEmpty", [&] { return excel([](auto& o) { o.stopAtEmpty = true; }); }},
        {"excel emptyAsVarchar", [&] { return excel([](auto& o) { o.emptyAsVarchar = true; }); }},
        {"excel normalizeNames", [&] { return excel([](auto& o) { o.normalizeNames = true; }); }},
    });

    // Remote kinds are mixed in one list on purpose. Beyond single-field changes, this compares
    // kinds whose arguments look alike: BigQuery "p", "d", "t" and MotherDuck "d", "s", "t" are
    // plain strings in similar positions, so the hash has to keep the kinds apart as well as the
    // fields.
    expectAllDistinct({
        {"athena", [] { return CAnyFlowSource(CAthenaFlowSource("S", 1, "eu-west-1", "c", "d", "t")); }},
        {"athena account", [] { return CAnyFlowSource(CAthenaFlowSource("S", 2, "eu-west-1", "c", "d", "t")); }},
        {"athena region", [] { return CAnyFlowSource(CAthenaFlowSource("S", 1, "us-east-1", "c", "d", "t")); }},
        {"athena catalog", [] { return CAnyFlowSource(CAthenaFlowSource("S", 1, "eu-west-1", "k", "d", "t")); }},
        {"athena database", [] { return CAnyFlowSource(CAthenaFlowSource("S", 1, "eu-west-1", "c", "e", "t")); }},
        {"athena table", [] { return CAnyFlowSource(CAthenaFlowSource("S", 1, "eu-west-1", "c", "d", "u")); }},
        {"bigquery", [] { return CAnyFlowSource(CBigQueryFlowSource("S", "p", "d", "t")); }},
        {"bigquery project", [] { return CAnyFlowSource(CBigQueryFlowSource("S", "q", "d", "t")); }},
        {"bigquery dataset", [] { return CAnyFlowSource(CBigQueryFlowSource("S", "p", "e", "t")); }},
        {"bigquery table", [] { return CAnyFlowSource(CBigQueryFlowSource("S", "p", "d", "u")); }},
        {"clickhouse", [] { return CAnyFlowSource(CClickHouseFlowSource("S", "h", 9000, false, "d", "t")); }},
        {"clickhouse host", [] { return CAnyFlowSource(CClickHouseFlowSource("S", "g", 9000, false, "d", "t")); }},
        {"clickhouse port", [] { return CAnyFlowSource(CClickHouseFlowSource("S", "h", 9440, false, "d", "t")); }},
        {"clickhouse ssl", [] { return CAnyFlowSource(CClickHouseFlowSource("S", "h", 9000, true, "d", "t")); }},
        {"clickhouse database", [] { return CAnyFlowSource(CClickHouseFlowSource("S", "h", 9000, false, "e", "t")); }},
        {"clickhouse table", [] { return CAnyFlowSource(CClickHouseFlowSource("S", "h", 9000, false, "d", "u")); }},
        {"motherduck", [] { return CAnyFlowSource(CMotherDuckFlowSource("S", "d", "s", "t")); }},
        {"motherduck database", [] { return CAnyFlowSource(CMotherDuckFlowSource("S", "e", "s", "t")); }},
        {"motherduck schema", [] { return CAnyFlowSource(CMotherDuckFlowSource("S", "d", "r", "t")); }},
        {"motherduck table", [] { return CAnyFlowSource(CMotherDuckFlowSource("S", "d", "s", "u")); }},
        {"snowflake", [] { return CAnyFlowSource(CSnowflakeFlowSource("S", "a", "d", "s", "t")); }},
        {"snowflake account", [] { return CAnyFlowSource(CSnowflakeFlowSource("S", "b", "d", "s", "t")); }},
        {"snowflake database", [] { return CAnyFlowSource(CSnowflakeFlowSource("S", "a", "e", "s", "t")); }},
        {"snowflake schema", [] { return CAnyFlowSource(CSnowflakeFlowSource("S", "a", "d", "r", "t")); }},
        {"snowflake table", [] { return CAnyFlowSource(CSnowflakeFlowSource("S", "a", "d", "s", "u")); }},
        {"postgres", [] { return CAnyFlowSource(CPostgresFlowSource("S", "h", 5432, PostgresSslMode::prefer, "d", "s", "t")); }},
        {"postgres host", [] { return CAnyFlowSource(CPostgresFlowSource("S", "g", 5432, PostgresSslMode::prefer, "d", "s", "t")); }},
        {"postgres port", [] { return CAnyFlowSource(CPostgresFlowSource("S", "h", 5433, PostgresSslMode::prefer, "d", "s", "t")); }},
        {"postgres ssl", [] { return CAnyFlowSource(CPostgresFlowSource("S", "h", 5432, PostgresSslMode::require, "d", "s", "t")); }},
        {"postgres database", [] { return CAnyFlowSource(CPostgresFlowSource("S", "h", 5432, PostgresSslMode::prefer, "e", "s", "t")); }},
        {"postgres schema", [] { return CAnyFlowSource(CPostgresFlowSource("S", "h", 5432, PostgresSslMode::prefer, "d", "r", "t")); }},
        {"postgres table", [] { return CAnyFlowSource(CPostgresFlowSource("S", "h", 5432, PostgresSslMode::prefer, "d", "s", "u")); }},
        // Same table fields, different kinds.
        {"motherduck d.s.t vs snowflake", [] { return CAnyFlowSource(CSnowflakeFlowSource("S", "", "d", "s", "t")); }},
    });
}

// The id names a record, not the data it reads, so records "A" and "B" over the same file, table
// or pair of frames must hash alike. The three cases cover a local, a remote and a nested source.
TEST(SourceRecords, TheSourceIdTakesNoPart)
{
    EXPECT_EQ(CLocalFlowSource("A", "/a.csv").hash(), CLocalFlowSource("B", "/a.csv").hash());
    EXPECT_EQ(CBigQueryFlowSource("A", "p", "d", "t").hash(), CBigQueryFlowSource("B", "p", "d", "t").hash());
    const auto f1 = localFrame("/1.csv");
    const auto f2 = localFrame("/2.csv");
    EXPECT_EQ(CUnionedFrameFlowSource("A", f1, f2, {}).hash(), CUnionedFrameFlowSource("B", f1, f2, {}).hash());
}

TEST(SourceRecords, KindCodesAndLocations)
{
    const auto local = localFrame("/l.csv");
    const auto pg = postgresFrame();
    EXPECT_EQ(CLocalFlowSource("S", "/p").sourceType(), CFlowSourceType::local);
    // The numeric codes are checked beside the names because reordering the enumerators would keep
    // the name comparisons passing while shifting each number.
    EXPECT_EQ(static_cast<int32_t>(CFlowSourceType::local), 6);
    EXPECT_EQ(static_cast<int32_t>(CFlowSourceType::union_), 4);
    EXPECT_EQ(static_cast<int32_t>(CFlowSourceType::join), 5);
    EXPECT_THAT(CLocalFlowSource("S", "/p").sourceLocation(), ElementsAre(CSourceLocation::local));
    EXPECT_EQ(static_cast<int32_t>(CSourceLocation::local), 6);

    // A union reports the locations of its two sides, here in side order: local first, then
    // postgres.
    const CUnionedFrameFlowSource unionSource("U", local, pg, {});
    EXPECT_EQ(unionSource.sourceType(), CFlowSourceType::union_);
    EXPECT_THAT(unionSource.sourceLocation(), ElementsAre(CSourceLocation::local, CSourceLocation::postgres));

    // Both sides are the same local frame, and the location appears once. Callers can therefore
    // not count locations to learn the number of sides.
    const CJoinedFrameFlowSource join("J", local, local, {}, CFrameJoinType::inner);
    EXPECT_EQ(join.sourceType(), CFlowSourceType::join);
    EXPECT_THAT(join.sourceLocation(), ElementsAre(CSourceLocation::local));

    // A query that refers to no frame still reports one location, local, so its location list is
    // not empty even though its frame lists are.
    const CUserProvidedQuerySource noFrames("Q", "SELECT 1", {}, {});
    EXPECT_EQ(noFrames.sourceType(), CFlowSourceType::userProvidedQuery);
    EXPECT_THAT(noFrames.sourceLocation(), ElementsAre(CSourceLocation::local));
    EXPECT_TRUE(noFrames.referencedFrames().empty());
    EXPECT_TRUE(noFrames.frameReferenceLocations().empty());

    // Each kind its own code.
    std::set<int32_t> codes;
    // A set drops duplicates, so ten kinds leave ten entries only if no two share a code. A new
    // source kind should be added to the list and the expected size raised with it.
    for (const auto kind : {CAthenaFlowSource("S", 1, "r", "c", "d", "t").sourceType(),
             CBigQueryFlowSource("S", "p", "d", "t").sourceType(),
             CClickHouseFlowSource("S", "h", 1, false, "d", "t").sourceType(),
             CMotherDuckFlowSource("S", "d", "s", "t").sourceType(),
             CSnowflakeFlowSource("S", "a", "d", "s", "t").sourceType(), pg->source().sourceType(),
             CLocalFlowSource("S", "/p").sourceType(), unionSource.sourceType(), join.sourceType(),
             noFrames.sourceType()})
        codes.insert(static_cast<int32_t>(kind));
    EXPECT_EQ(codes.size(), 10u);
}

// Written as literal numbers because the codes are a contract on order, not just on names. Note
// that rightAnti (3) comes before leftAnti (4), the reverse of the order of left (1) and right
// (2).
TEST(SourceRecords, JoinTypeCodesFollowTheEngineNumbering)
{
    EXPECT_EQ(static_cast<int32_t>(CFrameJoinType::inner), 0);
    EXPECT_EQ(static_cast<int32_t>(CFrameJoinType::left), 1);
    EXPECT_EQ(static_cast<int32_t>(CFrameJoinType::right), 2);
    EXPECT_EQ(static_cast<int32_t>(CFrameJoinType::rightAnti), 3);
    EXPECT_EQ(static_cast<int32_t>(CFrameJoinType::leftAnti), 4);
    EXPECT_EQ(static_cast<int32_t>(CFrameJoinType::outer), 5);
    EXPECT_EQ(static_cast<int32_t>(CFrameJoinType::outerExclusive), 6);
    EXPECT_EQ(static_cast<int32_t>(CJoinComparator::greaterThanOrEqual), 5);
}

// Sides, join type, comparator, column names and the union's column matches must each reach the
// parent hash. Joins and unions over the same two frames sit in one list, so the kind has to
// separate them too.
TEST(SourceRecords, FrameSidesAndJoinSettingsEnterTheHash)
{
    const auto a = localFrame("/a.csv");
    const auto b = localFrame("/b.csv");
    const CFrameJoinComparison byId{"id", "id", CJoinComparator::equal};
    // Generic over the frame arguments so that the sides can be swapped in one place. The
    // comparisons are taken by value and moved on, which leaves byId reusable for the next
    // variant.
    const auto join = [&](auto f1, auto f2, std::vector<CFrameJoinComparison> comparisons, CFrameJoinType type) {
        return CAnyFlowSource(CJoinedFrameFlowSource("J", f1, f2, std::move(comparisons), type));
    };
    // Entries "a b" and "b a" hold the same two frames, so a symmetric mix of the side hashes,
    // such as a plain XOR, would fail here. "column" changes only the right-hand name from "id" to
    // "key", and the last two union entries differ only in the third string of their match.
    expectAllDistinct({
        {"a b", [&] { return join(a, b, {byId}, CFrameJoinType::inner); }},
        {"b a", [&] { return join(b, a, {byId}, CFrameJoinType::inner); }},
        {"left", [&] { return join(a, b, {byId}, CFrameJoinType::left); }},
        {"comparator", [&] { return join(a, b, {{"id", "id", CJoinComparator::lessThan}}, CFrameJoinType::inner); }},
        {"column", [&] { return join(a, b, {{"id", "key", CJoinComparator::equal}}, CFrameJoinType::inner); }},
        {"no comparison", [&] { return join(a, b, {}, CFrameJoinType::inner); }},
        {"union a b", [&] { return CAnyFlowSource(CUnionedFrameFlowSource("U", a, b, {})); }},
        {"union b a", [&] { return CAnyFlowSource(CUnionedFrameFlowSource("U", b, a, {})); }},
        {"union matched",
            [&] { return CAnyFlowSource(CUnionedFrameFlowSource("U", a, b, {{"x", "y", "z"}})); }},
        {"union renamed",
            [&] { return CAnyFlowSource(CUnionedFrameFlowSource("U", a, b, {{"x", "y", "w"}})); }},
    });
}

// A parent takes in the hash of the whole nested frame, steps included, not just that of its
// source. Adding a step to a nested frame therefore changes the hash of each frame built on top of
// it.
TEST(SourceRecords, NestedFramesChangeTheParentHashWithTheirSteps)
{
    const auto plain = localFrame("/a.csv");
    const auto renamed = localFrame("/a.csv", {CAnyTransform(CRenameColumnTransform("a", "b"))});
    const auto other = localFrame("/b.csv");
    EXPECT_NE(CUnionedFrameFlowSource("U", plain, other, {}).hash(), CUnionedFrameFlowSource("U", renamed, other, {}).hash());
    // The nested frame's own name takes no part, as for any frame.
    const auto renamedFrame = localFrame("/a.csv", {}, frameId, "other name");
    EXPECT_EQ(CUnionedFrameFlowSource("U", plain, other, {}).hash(),
        CUnionedFrameFlowSource("U", renamedFrame, other, {}).hash());
}

// Unlike unions and joins, a query reaches its frames through ids written in its text, so here the
// frame id does enter the hash. Each unequal case changes one thing: the frame's content, its id,
// the reference position, the query text or the list of frames.
TEST(SourceRecords, QueryHashBindsReferencedFramesById)
{
    const auto a = localFrame("/a.csv", {}, "A");
    const auto b = localFrame("/b.csv", {}, "B");
    const auto aUnderOtherId = localFrame("/a.csv", {}, "C");
    const std::string query = "SELECT * FROM frame_reference('A')";
    // The number is the offset of the reference in the query: "SELECT * FROM " is 14 characters
    // long, so frame_reference starts at index 14 counted from 0.
    const CUserProvidedQuerySource base("Q", query, {a}, {{"A", 14}});
    EXPECT_NE(base.hash(), CUserProvidedQuerySource("Q", query, {b}, {{"A", 14}}).hash());
    // Same file and same steps, but the frame's id is "C" while the text refers to 'A'. By frame
    // hash alone the two queries would be equal.
    EXPECT_NE(base.hash(), CUserProvidedQuerySource("Q", query, {aUnderOtherId}, {{"A", 14}}).hash());
    EXPECT_NE(base.hash(), CUserProvidedQuerySource("Q", query, {a}, {{"A", 15}}).hash());
    // The text is hashed as it stands, so one trailing space is enough to make a different query.
    // No whitespace or SQL normalisation may be assumed.
    EXPECT_NE(base.hash(), CUserProvidedQuerySource("Q", query + " ", {a}, {{"A", 14}}).hash());
    EXPECT_NE(base.hash(), CUserProvidedQuerySource("Q", query, {a, b}, {{"A", 14}}).hash());
    // What stays out of the hash: the query source's own id ("R" instead of "Q") and the display
    // name of the referenced frame. The frame is also a separate object, so pointer identity plays
    // no part.
    EXPECT_EQ(base.hash(), CUserProvidedQuerySource("R", query, {localFrame("/a.csv", {}, "A", "x")}, {{"A", 14}}).hash());
}

// A null frame is rejected in the constructor, on either side and at a later place in the query's
// list, not just the first. Code that holds one of these sources can rely on its nested frames
// being present.
TEST(SourceRecords, MissingNestedFramesAreRefused)
{
    const auto a = localFrame("/a.csv");
    EXPECT_THROW(CUnionedFrameFlowSource("U", a, nullptr, {}), std::invalid_argument);
    EXPECT_THROW(CJoinedFrameFlowSource("J", nullptr, a, {}, CFrameJoinType::inner), std::invalid_argument);
    EXPECT_THROW(CUserProvidedQuerySource("Q", "q", {a, nullptr}, {}), std::invalid_argument);
}

// The twin has another id and is another object but reads the same file. A self-union gets no
// special treatment, and the two equal side hashes must not cancel out differently when the sides
// are distinct objects.
TEST(SourceRecords, TheSameFrameOnBothSidesHashesLikeTwoEqualFrames)
{
    const auto a = localFrame("/a.csv");
    const auto twin = localFrame("/a.csv", {}, "OTHER");
    EXPECT_EQ(CUnionedFrameFlowSource("U", a, a, {}).hash(), CUnionedFrameFlowSource("U", a, twin, {}).hash());
}

// Internal names go into SQL, so text from the user's database, schema or table names must not
// leak into them. The database name here contains a quote, a semicolon and a space to prove it.
TEST(SourceRecords, RemoteTablesHaveSafeInternalNames)
{
    const CPostgresFlowSource pg("S", "h", 5432, PostgresSslMode::prefer, "d\"; DROP", "s", "t");
    const std::string name = pg.InternalTableName();
    // rfind with position 0 can only match at the start, which makes it a prefix test.
    EXPECT_EQ(name.rfind("postgres_", 0), 0u) << name;
    // Exactly 16 characters follow the prefix, so the length does not grow with the names. The
    // next check limits the whole name to lowercase letters, digits and underscore.
    EXPECT_EQ(name.size(), std::string("postgres_").size() + 16);
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos) << name;
    // A local file has no internal table name. Callers must handle the empty result instead of
    // using it as an identifier.
    EXPECT_EQ(CLocalFlowSource("S", "/a.csv").InternalTableName(), "");
    EXPECT_NE(CBigQueryFlowSource("S", "p", "d", "t").InternalTableName(),
        CBigQueryFlowSource("S", "p", "d", "u").InternalTableName());
}

// Literal values catch a change in the hash functions themselves, which the tests that compare two
// freshly computed hashes would miss because both sides would move together.
TEST(SourceRecords, SourceHashesArePinnedAcrossRuns)
{
    EXPECT_EQ(CLocalFlowSource("S", "/data/sales.csv").hash(), 0xb6a3a070757c4b62ULL);
    const CPostgresFlowSource pg("S", "db", 5432, PostgresSslMode::verifyFull, "d", "public", "orders");
    EXPECT_EQ(pg.hash(), 0x178b80f99d33b6a3ULL) << std::hex << pg.hash();
}

// A data file in a private folder of its own, removed with the folder.
class LocalFileFingerprint : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp requires the name to end in six X characters and overwrites them in place, so it
        // gets the string's own writable buffer. Afterwards folder holds the real name.
        std::string folder = (std::filesystem::temp_directory_path() / "records-fingerprint-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        // Set only once the folder exists. If mkdtemp fails, the assertion leaves SetUp early,
        // m_folder stays empty and TearDown has nothing to remove.
        m_folder = folder;
        // The name contains a space and a two-byte UTF-8 letter, so each fingerprint test also
        // covers paths that are not plain ASCII.
        m_path = m_folder / "data \xc3\xa9.csv";
        write("a,b\n1,2\n");
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, hence the check for an
        // empty folder. The error_code overload keeps a failed cleanup from throwing.
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }
    void write(const std::string& content)
    {
        // Replaces the whole content. Binary mode keeps the byte count equal to the string's
        // length, and the stream is flushed and closed when the function returns, before the test
        // reads the size or time.
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
};

// The fingerprint as std::filesystem reads the file: the record's hash, the
// size, then the modification time in nanoseconds of the file clock.
std::optional<uint64_t> fingerprintThroughFilesystem(const CLocalFlowSource& source)
{
    // The error_code overloads turn a missing or unreadable file into an absent result instead of
    // an exception, matching what contentFingerprint is expected to return.
    std::error_code error;
    const auto size = std::filesystem::file_size(source.path(), error);
    if (error)
        return std::nullopt;
    const auto modified = std::filesystem::last_write_time(source.path(), error);
    if (error)
        return std::nullopt;
    // Starts from the record's hash, so the same file read with other options gets another
    // fingerprint. The size goes in before the time, and combine depends on that order.
    uint64_t h = source.hash();
    stablehash::combine(h, static_cast<uint64_t>(size));
    // The file clock's epoch is up to the library, so the count can be negative. The cast to
    // unsigned wraps it modulo 2^64, which is well defined and keeps distinct times distinct.
    stablehash::combine(h, static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count()));
    return h;
}

TEST_F(LocalFileFingerprint, FoldsTheSizeAndTheModificationTimeAsTheFilesystemLibraryReadsThem)
{
    const CLocalFlowSource source("S", m_path.string());
    // Modification times, in seconds and nanoseconds since 1970, set straight
    // on the file (the library's setter wraps times past 2262).
    struct Case {
        const char* label;
        ::timespec time;
        bool readable; // false where the system clock's nanoseconds since 1970 overflow
    };
    // A timespec's nanoseconds count forward, so {-142128000, 5} is 5 ns after that second, not
    // before it. Signed 64-bit nanoseconds end at 9223372036.854775807 seconds. The expected cut
    // is at the start of that last, partial second: 9223372035 with 999999999 ns is readable,
    // 9223372036 with 0 is not.
    const Case cases[] = {
        {"Recent", {1700000000, 123456789}, true},
        {"Before1970", {-142128000, 5}, true},
        {"LastSecondTheSystemClockHolds", {9223372035, 999999999}, true},
        {"PastTheSystemClocksRange", {9223372036, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // utimensat takes the access time first and the modification time second. Only the second
        // matters to the fingerprint; both are set alike.
        const ::timespec times[2] = {c.time, c.time};
        ASSERT_EQ(::utimensat(AT_FDCWD, m_path.c_str(), times, 0), 0);
        // Agreement alone would also hold if both sides were absent, so the next line checks
        // separately whether a value is expected.
        EXPECT_EQ(source.contentFingerprint(), fingerprintThroughFilesystem(source));
        EXPECT_EQ(source.contentFingerprint().has_value(), c.readable);
    }
    // A folder is no data file, though it has a size and a time.
    EXPECT_EQ(CLocalFlowSource("S", m_folder.string()).contentFingerprint(), std::nullopt);
}

TEST_F(LocalFileFingerprint, ChangesWhenTheFileChangesAndIsAbsentForAMissingFile)
{
    const CLocalFlowSource source("S", m_path.string());
    ASSERT_TRUE(source.supportsContentFingerprint());
    const auto before = source.contentFingerprint();
    // Needed before the comparison below, because two absent values compare equal and would make
    // the repeat check pass without proving anything.
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(source.contentFingerprint(), before);
    // The file grows from 8 to 12 bytes, so the fingerprint changes through the size even if both
    // writes fall on the same clock tick.
    write("a,b\n1,2\n3,4\n");
    EXPECT_NE(source.contentFingerprint(), before);

    EXPECT_EQ(CLocalFlowSource("S", "/no/such/file.csv").contentFingerprint(), std::nullopt);
    // Remote sources have no file to inspect. They say so through supportsContentFingerprint and
    // return no value if asked anyway.
    EXPECT_FALSE(CBigQueryFlowSource("S", "p", "d", "t").supportsContentFingerprint());
    EXPECT_EQ(CBigQueryFlowSource("S", "p", "d", "t").contentFingerprint(), std::nullopt);
}

// Letter case is ignored on reading, but the hyphen in "verify-ca" and "verify-full" is part of
// the text.
TEST(PostgresSslModeText, MatchesTheSixModesInAnyLetterCase)
{
    const std::pair<const char*, PostgresSslMode> cases[] = {{"disable", PostgresSslMode::disable},
        {"allow", PostgresSslMode::allow}, {"prefer", PostgresSslMode::prefer}, {"require", PostgresSslMode::require},
        {"verify-ca", PostgresSslMode::verifyCa}, {"verify-full", PostgresSslMode::verifyFull},
        {"Require", PostgresSslMode::require}, {"VERIFY-FULL", PostgresSslMode::verifyFull}};
    for (const auto& [text, mode] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(postgresSslModeFromText(text), mode);
    }
    // Round trip over the codes 0 to 5: each mode's text must read back as the same mode. Here
    // text is the library function again, since the loop variable of that name is out of scope.
    for (int code = 0; code <= 5; ++code)
        EXPECT_EQ(static_cast<int32_t>(*postgresSslModeFromText(text(static_cast<PostgresSslMode>(code)))), code);
}

// The whole text has to match. Surrounding spaces are not trimmed, an underscore does not stand in
// for the hyphen, and a shortened "verify" is not completed to either longer mode.
TEST(PostgresSslModeText, RefusesEverythingElse)
{
    // The Kelvin sign folds to "k" under full Unicode rules; it must not here.
    for (const char* bad : {"", " require", "require ", "verify_full", "verify", "ssl", "r\xc3\xa9quire", "\xe2\x84\xaa"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(postgresSslModeFromText(bad), std::nullopt);
    }
}

} // namespace
