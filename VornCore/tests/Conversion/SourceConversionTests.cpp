/*
 * Builds application-side sources by hand, passes them to the toC conversion functions and
 * compares the resulting records field by field. The scope widens as the tests go on: single
 * options and table sources first, then joins, unions and queries whose frames carry sources of
 * their own, and finally toCAnyFlowSource, which has to pick the conversion by the kind of the
 * source. Two rules recur: lists keep their order, and a number that does not fit its record field
 * raises a VornError instead of being cut short. The tests share constants and helpers but no
 * changing state.
 */
#include "ConversionTestSupport.h"

#include "Conversion/SourceConversion.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <variant>

namespace vorn {
namespace {

using testing::fixedUuid;
using testing::frameWith;
using testing::localFrame;
using testing::errorOf;

// Records give their id back as text and are compared with this very string, so it has to stay in
// the upper-case, hyphenated form that the conversion produces.
const char* const sourceId = "6F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0";

// The two counts are parameters because they can be too wide for the record; the other fields stay
// fixed. The flags after "NA" run true, false, true and the last two true, false, so a conversion
// that swaps two neighbours there changes the result.
CSVSourceOption csvOption(int64_t skipRows = 2, int64_t maxLineSize = 4096)
{
    return CSVSourceOption(
        ";", "'", "\\", true, skipRows, "windows-1252", "NA", true, false, true, "#", maxLineSize, true, false);
}

TEST(LocalSourceConversion, CarriesIdAndPlainPathWithoutOptions)
{
    // The space and the non-ASCII letters would come out as escapes such as %20 if the conversion
    // handed on the URL text instead of the file path.
    const LocalFlowSource source(fixedUuid(sourceId), FileUrl("/home/ann/My Data/Ünïcode file.csv"));
    const cvorn::CLocalFlowSource record = toCLocalFlowSource(source);
    EXPECT_EQ(record.id(), sourceId);
    EXPECT_EQ(record.path(), "/home/ann/My Data/Ünïcode file.csv");
    EXPECT_FALSE(record.sourceOption().has_value());
    // The path read back from a percent-encoded URL is plain as well.
    const auto read = FileUrl::fromString("file:///home/ann/My%20Data.csv");
    // Stops the test if parsing failed, because the next line dereferences the optional and that
    // is undefined when it is empty.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(toCLocalFlowSource(LocalFlowSource(*read)).path(), "/home/ann/My Data.csv");
}

TEST(LocalSourceConversion, CarriesEveryCsvFieldInOrder)
{
    // Spelled out as literals rather than read from csvOption(), so a mix-up of fields cannot
    // cancel itself out on both sides. The 2 and the 4096 are that helper's default counts.
    const cvorn::CCSVSourceOption expected {
        ";", "'", "\\", true, 2, "windows-1252", "NA", true, false, true, "#", 4096, true, false};
    EXPECT_EQ(toCCSVSourceOption(csvOption()), expected);

    const cvorn::CLocalFlowSource record
        = toCLocalFlowSource(LocalFlowSource(FileUrl("/data/a.csv"), AnySourceOption(csvOption())));
    ASSERT_TRUE(record.sourceOption().has_value());
    // get_if gives null when the variant holds another alternative, otherwise a pointer into the
    // option that record hands out, so record must outlive csv.
    const auto* csv = std::get_if<cvorn::CCSVSourceOption>(&*record.sourceOption());
    ASSERT_NE(csv, nullptr);
    EXPECT_EQ(*csv, expected);
}

TEST(LocalSourceConversion, CarriesEveryExcelFieldInOrder)
{
    // The six flags alternate, so a conversion that exchanges two adjacent ones fails the
    // comparison.
    const ExcelSourceOption option("Q3 Data", true, false, true, false, true, false);
    const cvorn::CExcelSourceOption expected {"Q3 Data", true, false, true, false, true, false};
    EXPECT_EQ(toCExcelSourceOption(option), expected);
    const cvorn::CLocalFlowSource record
        = toCLocalFlowSource(LocalFlowSource(FileUrl("/data/q3.xlsx"), AnySourceOption(option)));
    ASSERT_TRUE(record.sourceOption().has_value());
    const auto* excel = std::get_if<cvorn::CExcelSourceOption>(&*record.sourceOption());
    ASSERT_NE(excel, nullptr);
    EXPECT_EQ(*excel, expected);
}

TEST(LocalSourceConversion, CsvCountsOutside32BitsAreRejectedNotTruncated)
{
    // Both limits are held in 64 bits so that max32 + 1 and min32 - 1 below are the exact numbers
    // 2147483648 and -2147483649; in 32-bit arithmetic they would overflow.
    constexpr int64_t max32 = std::numeric_limits<int32_t>::max();
    constexpr int64_t min32 = std::numeric_limits<int32_t>::min();
    // The limits themselves still convert. A negative maxLineSize passes as well: the conversion
    // checks whether the number fits, not whether it makes sense as a size.
    EXPECT_EQ(toCCSVSourceOption(csvOption(max32, min32)).skipRows, max32);
    EXPECT_EQ(toCCSVSourceOption(csvOption(max32, min32)).maxLineSize, min32);

    // The other count is 0, which fits, so the error has to come from skipRows. Cut to 32 bits,
    // 2147483648 would have become -2147483648.
    const VornError skip = errorOf<VornError>([&] { (void)toCCSVSourceOption(csvOption(max32 + 1, 0)); });
    EXPECT_NE(skip.message().find("skipRows"), std::string::npos) << skip.message();
    EXPECT_NE(skip.message().find("2147483648"), std::string::npos) << skip.message();
    // Narrowed without a check, -2147483649 would wrap to 2147483647 and look like a plausible
    // large limit.
    const VornError line = errorOf<VornError>([&] { (void)toCCSVSourceOption(csvOption(0, min32 - 1)); });
    EXPECT_NE(line.message().find("maxLineSize"), std::string::npos) << line.message();
    // The same error reaches whoever converts the frame.
    const auto frame
        = frameWith(LocalFlowSource(FileUrl("/data/a.csv"), AnySourceOption(csvOption(int64_t(1) << 40, 0))));
    // The low 32 bits of 1 << 40 are zero, so a plain cast would yield skipRows 0 and hide the
    // mistake. Building the frame stands outside the expectation because it must succeed; the
    // range is checked when the frame is converted.
    EXPECT_THROW((void)frame->toCFlowDataFrame(), VornError);
}

TEST(RemoteSourceConversion, CarriesIdAndFieldsOfEveryTableKind)
{
    const Uuid id = fixedUuid(sourceId);
    // Account 0 is the lower edge of what converts; a negative account is refused in a later test.
    const auto athena = toCAthenaFlowSource(AthenaFlowSource(id, 0, "eu-west-1", "AwsDataCatalog", "sales", "orders"));
    EXPECT_EQ(athena.id(), sourceId);
    EXPECT_EQ(athena.accountId(), 0U);
    EXPECT_EQ(athena.region(), "eu-west-1");
    EXPECT_EQ(athena.catalog(), "AwsDataCatalog");
    EXPECT_EQ(athena.database(), "sales");
    EXPECT_EQ(athena.table(), "orders");

    const auto bigQuery = toCBigQueryFlowSource(BigQueryFlowSource(id, "proj-1", "ds", "t"));
    EXPECT_EQ(bigQuery.id(), sourceId);
    EXPECT_EQ(bigQuery.projectId(), "proj-1");
    EXPECT_EQ(bigQuery.dataset(), "ds");
    EXPECT_EQ(bigQuery.table(), "t");

    // 65535 is the highest port a record takes, and the PostgreSQL source below uses 1, the
    // lowest. The neighbours 65536 and 0 are refused in the port test.
    const auto clickhouse = toCClickHouseFlowSource(ClickHouseFlowSource(id, "ch.local", 65535, true, "db", "t"));
    EXPECT_EQ(clickhouse.host(), "ch.local");
    EXPECT_EQ(clickhouse.port(), 65535);
    EXPECT_TRUE(clickhouse.useSsl());
    EXPECT_EQ(clickhouse.database(), "db");
    EXPECT_EQ(clickhouse.table(), "t");

    const auto motherDuck = toCMotherDuckFlowSource(MotherDuckFlowSource(id, "db", "main", "t"));
    EXPECT_EQ(motherDuck.id(), sourceId);
    EXPECT_EQ(motherDuck.schema(), "main");

    const auto snowflake = toCSnowflakeFlowSource(SnowflakeFlowSource(id, "acct-1", "DB", "PUBLIC", "T"));
    EXPECT_EQ(snowflake.account(), "acct-1");
    EXPECT_EQ(snowflake.database(), "DB");
    EXPECT_EQ(snowflake.schema(), "PUBLIC");
    EXPECT_EQ(snowflake.table(), "T");

    const auto postgres
        = toCPostgresFlowSource(PostgresFlowSource(id, "pg.local", 1, "verify-full", "db", "public", "t"));
    EXPECT_EQ(postgres.id(), sourceId);
    EXPECT_EQ(postgres.host(), "pg.local");
    EXPECT_EQ(postgres.port(), 1);
    // The source was given this mode as text while the record holds an enumerator, so the field is
    // translated rather than copied.
    EXPECT_EQ(postgres.sslMode(), cvorn::PostgresSslMode::verifyFull);
    EXPECT_EQ(postgres.schema(), "public");
    // Texts pass unchanged: no trimming, quoting or case change.
    EXPECT_EQ(toCSnowflakeFlowSource(SnowflakeFlowSource(id, "a", " Db\"x ", "s", "t")).database(), " Db\"x ");
}

TEST(RemoteSourceConversion, SslModesAreReadInAnyLetterCase)
{
    // The first six rows list the modes in code order, 0 to 5. The last two repeat codes 5 and 3
    // with other letter case.
    const struct {
        const char* text;
        int32_t code;
    } cases[] = {{"disable", 0}, {"allow", 1}, {"prefer", 2}, {"require", 3}, {"verify-ca", 4}, {"verify-full", 5},
        {"VERIFY-FULL", 5}, {"Require", 3}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.text);
        const auto record
            = toCPostgresFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, sample.text, "d", "s", "t"));
        // Comparing the number and not the enumerator's name means that renumbering
        // PostgresSslMode fails here, even if the conversion still picks the right name.
        EXPECT_EQ(static_cast<int32_t>(record.sslMode()), sample.code);
    }
}

TEST(RemoteSourceConversion, AnUnknownSslModeConvertsToUnknownNotPrefer)
{
    // The connection made with it fails; the conversion itself never does.
    for (const char* text : {"bogus", "verify_full", " prefer"}) {
        // The near misses matter most: an underscore is not taken for the hyphen, and the leading
        // space in " prefer" is not trimmed away before matching.
        SCOPED_TRACE(text);
        const auto record = toCPostgresFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, text, "d", "s", "t"));
        EXPECT_EQ(record.sslMode(), cvorn::PostgresSslMode::unknown);
    }
    EXPECT_EQ(toCPostgresFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, "", "d", "s", "t")).sslMode(),
        cvorn::PostgresSslMode::prefer);
}

TEST(RemoteSourceConversion, PortsOutsideTheRecordRangeAreRejected)
{
    // The int64_t casts give the list a single element type, without which it would not compile.
    // In 16 bits, -1 and the 64-bit maximum would both become 65535, a port that looks valid, and
    // 65536 would become 0.
    for (int64_t port : {int64_t(0), int64_t(-1), int64_t(65536), std::numeric_limits<int64_t>::max()}) {
        SCOPED_TRACE(port);
        const VornError clickhouse = errorOf<VornError>([&] {
            (void)toCClickHouseFlowSource(ClickHouseFlowSource(Uuid::random(), "ch.local", port, false, "d", "t"));
        });
        // The message has to quote the port as it was given, for instance "ClickHouse port -1",
        // and not a narrowed value.
        EXPECT_NE(clickhouse.message().find("ClickHouse port " + std::to_string(port)), std::string::npos)
            << clickhouse.message();
        EXPECT_NE(clickhouse.message().find("\"ch.local\""), std::string::npos) << clickhouse.message();
        const VornError postgres = errorOf<VornError>([&] {
            (void)toCPostgresFlowSource(PostgresFlowSource(Uuid::random(), "pg", port, "prefer", "d", "s", "t"));
        });
        EXPECT_NE(postgres.message().find("PostgreSQL port " + std::to_string(port)), std::string::npos)
            << postgres.message();
    }
}

TEST(RemoteSourceConversion, NegativeAthenaAccountIsRejected)
{
    // The record's account is unsigned, so an unchecked cast would turn -5 into
    // 18446744073709551611.
    const VornError error = errorOf<VornError>(
        [] { (void)toCAthenaFlowSource(AthenaFlowSource(-5, "eu-west-1", "AwsDataCatalog", "sales", "orders")); });
    EXPECT_NE(error.message().find("-5"), std::string::npos) << error.message();
    // At the other end nothing can overflow: the largest signed value, 9223372036854775807, fits
    // the unsigned field and arrives unchanged.
    EXPECT_EQ(
        toCAthenaFlowSource(AthenaFlowSource(std::numeric_limits<int64_t>::max(), "r", "c", "d", "t")).accountId(),
        uint64_t(std::numeric_limits<int64_t>::max()));
}

TEST(JoinSourceConversion, JoinTypesTakeTheEngineNumbering)
{
    // Note the order of the anti joins: right comes first with 3 and left follows with 4, so the
    // codes cannot be guessed from the order of inner, left and right.
    const struct {
        FrameJoinType type;
        int32_t code;
    } cases[] = {{FrameJoinType::inner, 0}, {FrameJoinType::left, 1}, {FrameJoinType::right, 2},
        {FrameJoinType::rightAnti, 3}, {FrameJoinType::leftAnti, 4}, {FrameJoinType::outer, 5},
        {FrameJoinType::outerExclusive, 6}};
    for (const auto& sample : cases) {
        SCOPED_TRACE(caseName(sample.type));
        EXPECT_EQ(static_cast<int32_t>(toCFrameJoinType(sample.type)), sample.code);
    }
}

TEST(JoinSourceConversion, ComparisonsKeepOrderAndComparatorPositionWithoutIds)
{
    std::vector<FrameJoinComparison> comparisons;
    // The left column name includes the comparator's raw value, which ties a record to the
    // comparison it came from if the order is ever disturbed.
    for (JoinComparator comparator : allJoinComparators)
        comparisons.emplace_back("l" + std::string(rawValue(comparator)), "r", comparator);
    const auto records = toCFrameJoinComparisons(comparisons);
    // Equal sizes are required before the loop, since it uses one index for both lists.
    ASSERT_EQ(records.size(), allJoinComparators.size());
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].column1, comparisons[i].column1());
        EXPECT_EQ(records[i].column2, "r");
        // The position in allJoinComparators doubles as the engine's number. Inserting or moving
        // an entry in that list without renumbering the record's enumeration breaks this equality.
        EXPECT_EQ(static_cast<size_t>(records[i].comparator), i);
    }
}

TEST(JoinSourceConversion, CarriesBothFramesComparisonsAndType)
{
    const auto left = localFrame("/data/left.csv", "Left");
    const auto right = localFrame("/data/right.csv", "Right");
    const JoinFlowSource join(fixedUuid(sourceId), left, right,
        {FrameJoinComparison("id", "user_id", JoinComparator::equal)}, FrameJoinType::outer);
    const cvorn::CJoinedFrameFlowSource record = toCJoinedFrameFlowSource(join);
    EXPECT_EQ(record.id(), sourceId);
    EXPECT_EQ(record.frame1()->name(), "Left");
    // Three ids are in play: the record carries the join's own, while the frames inside it keep
    // theirs.
    EXPECT_EQ(record.frame1()->id(), left->id().toString());
    EXPECT_EQ(record.frame2()->name(), "Right");
    ASSERT_EQ(record.comparisons().size(), 1U);
    EXPECT_EQ(record.comparisons()[0].column2, "user_id");
    EXPECT_EQ(record.joinType(), cvorn::CFrameJoinType::outer);

    // A join without comparisons is converted to an empty list and not rejected.
    const JoinFlowSource bare(left, right, {}, FrameJoinType::inner);
    EXPECT_TRUE(toCJoinedFrameFlowSource(bare).comparisons().empty());
}

TEST(JoinSourceConversion, NestedJoinNestsItsRecord)
{
    // The nested join is a left join and the one around it an inner join, so the type read further
    // down shows which of the two records was reached.
    const auto inner
        = frameWith(JoinFlowSource(localFrame("/a.csv"), localFrame("/b.csv"), {}, FrameJoinType::left), {}, "Inner");
    const auto record = toCJoinedFrameFlowSource(JoinFlowSource(inner, localFrame("/c.csv"), {}, FrameJoinType::inner));
    const auto* nested = record.frame1()->source().as<cvorn::CJoinedFrameFlowSource>();
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->joinType(), cvorn::CFrameJoinType::left);
    // Follows the whole chain: the outer record's first frame holds the nested join, whose first
    // frame holds the local source for "/a.csv".
    EXPECT_EQ(nested->frame1()->source().as<cvorn::CLocalFlowSource>()->path(), "/a.csv");
}

TEST(UnionSourceConversion, ColumnMatchesKeepTheirOrder)
{
    const auto matches = toCUnionColumnMatches({UnionColumnMatch("a", "x", "ax"), UnionColumnMatch("b", "y", "by")});
    ASSERT_EQ(matches.size(), 2U);
    // The extra parentheses keep the commas between the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(matches[0], (cvorn::CUnionColumnMatch {"a", "x", "ax"}));
    EXPECT_EQ(matches[1], (cvorn::CUnionColumnMatch {"b", "y", "by"}));
    EXPECT_TRUE(toCUnionColumnMatches({}).empty());

    const auto first = localFrame("/a.csv");
    const auto second = localFrame("/b.csv");
    // Here "b" comes before "a", so a conversion that sorted the matches by name would put "ax"
    // first and fail the check on finalName.
    const auto record = toCUnionedFrameFlowSource(UnionFlowSource(
        fixedUuid(sourceId), first, second, {UnionColumnMatch("b", "y", "by"), UnionColumnMatch("a", "x", "ax")}));
    EXPECT_EQ(record.id(), sourceId);
    EXPECT_EQ(record.columnMatches()[0].finalName, "by");
    EXPECT_EQ(record.frame1()->source().as<cvorn::CLocalFlowSource>()->path(), "/a.csv");
    EXPECT_EQ(record.frame2()->source().as<cvorn::CLocalFlowSource>()->path(), "/b.csv");
}

TEST(UserQuerySourceConversion, CarriesQueryFramesAndLocationsInOrder)
{
    const auto a = localFrame("/a.csv", "A");
    const auto b = localFrame("/b.csv", "B");
    const std::string query = "SELECT * FROM frame_reference('" + b->id().toString() + "') JOIN frame_reference('"
        + a->id().toString() + "') USING (id)";
    // The locations are zero-based offsets into the query. "SELECT * FROM " takes 14 characters,
    // so the first reference starts at 14; "frame_reference('" adds 17, the id 36 and "') JOIN "
    // 8, which puts the second at 75. The frames are listed as b, a to follow their use in the
    // query.
    const UserProvidedQueryFlowSource source(fixedUuid(sourceId), query, {b, a},
        {FrameReferenceLocation(b->id().toString(), 14), FrameReferenceLocation(a->id().toString(), 75)});
    const auto record = toCUserProvidedQuerySource(source);
    EXPECT_EQ(record.id(), sourceId);
    EXPECT_EQ(record.query(), query);
    ASSERT_EQ(record.referencedFrames().size(), 2U);
    EXPECT_EQ(record.referencedFrames()[0]->name(), "B");
    EXPECT_EQ(record.referencedFrames()[1]->name(), "A");
    EXPECT_EQ(record.frameReferenceLocations(),
        (std::vector<cvorn::CFrameReferenceLocation> {{b->id().toString(), 14}, {a->id().toString(), 75}}));
}

TEST(UserQuerySourceConversion, QueryOverNoFramesCarriesEmptyLists)
{
    const auto record = toCUserProvidedQuerySource(UserProvidedQueryFlowSource("SELECT 42 AS answer", {}, {}));
    EXPECT_TRUE(record.referencedFrames().empty());
    EXPECT_TRUE(record.frameReferenceLocations().empty());
    // "X" is no id and -3 no possible offset, yet both arrive unchanged: this conversion copies
    // locations without checking them against a query.
    EXPECT_EQ(toCFrameReferenceLocations({FrameReferenceLocation("X", -3)}),
        (std::vector<cvorn::CFrameReferenceLocation> {{"X", -3}}));
}

TEST(AnySourceConversion, EveryKindBecomesItsRecord)
{
    const auto a = localFrame("/a.csv");
    const auto b = localFrame("/b.csv");
    // One row for each of the ten source kinds, so a new kind needs a row here. The enumerator
    // union_ has its underscore because union is a C++ keyword.
    const struct {
        const char* name;
        AnyFlowSource source;
        cvorn::CFlowSourceType kind;
    } cases[] = {
        {"local", AnyFlowSource(LocalFlowSource(FileUrl("/x.parquet"))), cvorn::CFlowSourceType::local},
        {"athena", AnyFlowSource(AthenaFlowSource(1, "r", "c", "d", "t")), cvorn::CFlowSourceType::athena},
        {"bigQuery", AnyFlowSource(BigQueryFlowSource("p", "d", "t")), cvorn::CFlowSourceType::bigQuery},
        {"clickhouse", AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "h", 9440, true, "d", "t")),
            cvorn::CFlowSourceType::clickhouse},
        {"motherduck", AnyFlowSource(MotherDuckFlowSource(Uuid::random(), "d", "s", "t")),
            cvorn::CFlowSourceType::motherduck},
        {"snowflake", AnyFlowSource(SnowflakeFlowSource(Uuid::random(), "a", "d", "s", "t")),
            cvorn::CFlowSourceType::snowflake},
        {"postgres", AnyFlowSource(PostgresFlowSource(Uuid::random(), "h", 5432, "require", "d", "s", "t")),
            cvorn::CFlowSourceType::postgres},
        {"union", AnyFlowSource(UnionFlowSource(a, b, {})), cvorn::CFlowSourceType::union_},
        {"join", AnyFlowSource(JoinFlowSource(a, b, {}, FrameJoinType::inner)), cvorn::CFlowSourceType::join},
        {"userProvidedQuery", AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1", {a}, {})),
            cvorn::CFlowSourceType::userProvidedQuery},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        const cvorn::CAnyFlowSource record = toCAnyFlowSource(sample.source);
        EXPECT_EQ(record.sourceType(), sample.kind);
        // The record of the whole frame carries the same source hash.
        const auto frame = FlowDataFrame::make(Uuid::random(), "F", sample.source);
        // The frame adds a random id and the name "F"; equality shows that neither enters the hash
        // of its source.
        EXPECT_EQ(frame->toCFlowDataFrame().source().hash(), record.hash());
    }
}

// A source type made outside the ten kinds that claims to be a local file.
class ImpostorSource final : public FlowSourceKind<ImpostorSource> {
public:
    [[nodiscard]] Uuid id() const override { return Uuid(); }
    // This answer contradicts the object's real class. A converter that took it at its word and
    // cast to LocalFlowSource would read an object of another type.
    [[nodiscard]] FlowSourceType flowSourceType() const override { return FlowSourceType::local; }
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const override { return FlowSourceLocation::local; }
    [[nodiscard]] std::string title() const override { return "Impostor"; }
    [[nodiscard]] std::string description() const override { return {}; }
    [[nodiscard]] RichText formattedUserFriendlyLocation() const override { return {}; }
    [[nodiscard]] Json toJson() const override { return Json::object(); }
    // There are no fields to compare, so two instances are equal by definition.
    friend bool operator==(const ImpostorSource&, const ImpostorSource&) { return true; }
};

TEST(AnySourceConversion, SourceWhoseValueIsNotOfItsKindIsAnErrorNotACrash)
{
    // The braces matter: with ImpostorSource() in their place, the line would declare a function
    // instead of a variable.
    const AnyFlowSource source(ImpostorSource {});
    const VornError error = errorOf<VornError>([&] { (void)toCAnyFlowSource(source); });
    // The message names the kind that was claimed, not the title "Impostor" that the object gives
    // itself.
    EXPECT_NE(error.message().find("Local source"), std::string::npos) << error.message();
}

} // namespace
} // namespace vorn
