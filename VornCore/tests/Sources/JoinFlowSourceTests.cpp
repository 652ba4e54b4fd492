/*
 * Pins down how a join source and its parts behave: the comparator's text forms, the join type's
 * JSON shape, the column comparisons and the join itself. Sources are built from small frames,
 * sent through toJson and fromJson, and compared with the original. Identity matters throughout:
 * objects built without an id differ from each other, while copies and JSON round trips keep the
 * id. Frames are shared, so a later rename shows up in the texts of a source built earlier.
 */
#include "VornCore/Sources/JoinFlowSource.h"

#include "SourceTestSupport.h"

#include <gtest/gtest.h>

#include <unordered_set>

using namespace vorn;
using namespace vorn::testing;

TEST(JoinComparator, RawValuesDescriptionsAndOrder)
{
    // Row order is part of the expectation, because the loop compares row i with entry i of
    // allJoinComparators.
    const std::vector<std::tuple<JoinComparator, const char*, const char*>> table = {
        { JoinComparator::equal, "=", "= Equal" },
        { JoinComparator::notEqual, "<>", "<> Not Equal" },
        { JoinComparator::lessThan, "<", "< Less Than" },
        { JoinComparator::lessThanOrEqual, "<=", "<= Less Than or Equal" },
        { JoinComparator::greaterThan, ">", "> Greater Than" },
        { JoinComparator::greaterThanOrEqual, ">=", ">= Greater Than or Equal" },
    };
    // Has to stop the test on a mismatch, since the loop indexes allJoinComparators by the table's
    // size.
    ASSERT_EQ(allJoinComparators.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const auto& [comparator, raw, text] = table[i];
        SCOPED_TRACE(raw);
        EXPECT_EQ(allJoinComparators[i], comparator);
        EXPECT_EQ(rawValue(comparator), raw);
        EXPECT_EQ(description(comparator), text);
        EXPECT_EQ(joinComparatorFromRawValue(raw), comparator);
        EXPECT_EQ(joinComparatorFromJson(toJson(comparator)), comparator);
    }
    // Parsing takes the exact raw value: "==" and "!=" are refused in favour of "=" and "<>", and
    // "= " shows that a trailing space is not trimmed. An unknown text gives nullopt, not an
    // exception.
    for (const char* text : { "==", "!=", "", "= " })
        EXPECT_EQ(joinComparatorFromRawValue(text), std::nullopt) << text;
}

TEST(FrameJoinType, IsWrittenAsAnObjectWithOneCaseKey)
{
    const std::vector<std::pair<FrameJoinType, const char*>> table = {
        { FrameJoinType::inner, R"({"inner":{}})" },
        { FrameJoinType::outer, R"({"outer":{}})" },
        { FrameJoinType::left, R"({"left":{}})" },
        { FrameJoinType::right, R"({"right":{}})" },
        { FrameJoinType::leftAnti, R"({"leftAnti":{}})" },
        { FrameJoinType::rightAnti, R"({"rightAnti":{}})" },
        { FrameJoinType::outerExclusive, R"({"outerExclusive":{}})" },
    };
    for (const auto& [type, text] : table) {
        SCOPED_TRACE(text);
        EXPECT_EQ(toJson(type).dump(), text);
        EXPECT_EQ(frameJoinTypeFromJson(Json::parse(text)), type);
    }
    // Neither the content of the case object nor a sibling key that names no case affects the
    // result.
    EXPECT_EQ(frameJoinTypeFromJson(Json::parse(R"({"left":{"x":1},"comment":"ignored"})")), FrameJoinType::left);
}

TEST(FrameJoinType, ReadingNeedsExactlyOneCaseKeyHoldingAnObject)
{
    // No case, two cases and an unknown case share one error. "cross" is not counted, so that
    // object holds zero known keys, just like the empty one.
    for (const char* text : { R"({})", R"({"inner":{},"left":{}})", R"({"cross":{}})" }) {
        SCOPED_TRACE(text);
        const DecodingError error = errorOf<DecodingError>([&] { (void)frameJoinTypeFromJson(Json::parse(text)); });
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
    }
    EXPECT_THROW((void)frameJoinTypeFromJson(Json::parse(R"({"inner":1})")), DecodingError);
    EXPECT_THROW((void)frameJoinTypeFromJson(Json("inner")), DecodingError);
}

TEST(FrameJoinComparison, JsonKeepsTheIdAndRejectsUnknownComparators)
{
    const FrameJoinComparison comparison("customer_id", "id", JoinComparator::notEqual);
    const Json json = comparison.toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string> { "id", "column1", "column2", "comparator" }));
    EXPECT_EQ(json["comparator"], "<>");
    EXPECT_EQ(FrameJoinComparison::fromJson(json), comparison);

    // A comparison without an id is still readable and gets a new one, unlike JoinFlowSource,
    // whose id is required.
    Json noId = json;
    noId.erase("id");
    const FrameJoinComparison fresh = FrameJoinComparison::fromJson(noId);
    EXPECT_NE(fresh.id(), comparison.id());
    EXPECT_EQ(fresh.column1(), "customer_id");

    // An unknown comparator text is reported as dataCorrupted, whereas an unknown join type is a
    // typeMismatch.
    for (const char* text : { "==", "!=" }) {
        Json bad = json;
        bad["comparator"] = text;
        EXPECT_EQ(errorOf<DecodingError>([&] { (void)FrameJoinComparison::fromJson(bad); }).kind(),
            DecodingError::Kind::dataCorrupted)
            << text;
    }
    for (const char* key : { "column1", "column2", "comparator" }) {
        Json bad = json;
        bad.erase(key);
        EXPECT_THROW((void)FrameJoinComparison::fromJson(bad), DecodingError) << key;
    }
}

TEST(FrameJoinComparison, EqualityAndHashCountTheId)
{
    // Columns and comparator agree, but the constructor gives each object its own id, so a and b
    // differ.
    const FrameJoinComparison a("x", "y", JoinComparator::equal);
    const FrameJoinComparison b("x", "y", JoinComparator::equal);
    EXPECT_NE(a, b);
    FrameJoinComparison c = a;
    EXPECT_EQ(c, a);
    // The copy still has a's id, so this inequality shows that the other fields count as well.
    c.setComparator(JoinComparator::lessThan);
    EXPECT_NE(c, a);
    // The second a collapses into the first, which needs equal values to hash alike; b stays
    // separate, giving 2.
    std::unordered_set<FrameJoinComparison> set { a, a, b };
    EXPECT_EQ(set.size(), 2u);
}

TEST(JoinFlowSource, JsonRoundTripKeepsIdTypeAndComparisons)
{
    const JoinFlowSource source(localFrame("/data/orders.csv", "orders"), localFrame("/data/customers.csv", "customers"),
        { FrameJoinComparison("customer_id", "id", JoinComparator::equal),
            FrameJoinComparison("date", "since", JoinComparator::greaterThanOrEqual) },
        FrameJoinType::leftAnti);
    const Json json = source.toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string> { "id", "frame1", "frame2", "comparisons", "joinType" }));
    EXPECT_EQ(json["joinType"].dump(), R"({"leftAnti":{}})");

    const JoinFlowSource back = JoinFlowSource::fromJson(json);
    EXPECT_EQ(back, source);
    EXPECT_EQ(back.joinType(), FrameJoinType::leftAnti);
    ASSERT_EQ(back.comparisons().size(), 2u);
    EXPECT_EQ(back.comparisons()[1].comparator(), JoinComparator::greaterThanOrEqual);
    EXPECT_EQ(back.comparisons()[1].column2(), "since");

    for (const char* key : { "id", "frame1", "frame2", "comparisons", "joinType" }) {
        Json bad = json;
        bad.erase(key);
        EXPECT_THROW((void)JoinFlowSource::fromJson(bad), DecodingError) << key;
    }
}

TEST(JoinFlowSource, JoinOfAJoinReadsBackWithItsInnerJoin)
{
    // The join is wrapped in a frame so that it can serve as frame1 of a second join; reading has
    // to rebuild both levels.
    const auto inner = frameOver(
        JoinFlowSource(localFrame("/data/a.csv", "a"), localFrame("/data/b.csv", "b"), {}, FrameJoinType::inner), "inner");
    const JoinFlowSource outer(inner, localFrame("/data/c.csv", "c"), {}, FrameJoinType::outer);
    const JoinFlowSource back = JoinFlowSource::fromJson(outer.toJson());
    EXPECT_EQ(back, outer);
    ASSERT_TRUE(back.frame1()->source().toJoinFlowSource().has_value());
    EXPECT_EQ(back.frame1()->source().toJoinFlowSource()->frame2()->name(), "b");
}

TEST(JoinFlowSource, EqualityChecksIdFramesComparisonOrderAndType)
{
    const auto first = localFrame("/data/first.csv", "first");
    const auto second = localFrame("/data/second.csv", "second");
    const FrameJoinComparison x("a", "b", JoinComparator::equal);
    const FrameJoinComparison y("c", "d", JoinComparator::lessThan);
    const JoinFlowSource source(first, second, { x, y }, FrameJoinType::inner);

    // The frames now differ in name, and the sources still compare equal.
    const auto renamed = FlowDataFrame::copy(*second);
    renamed->setName("other");
    EXPECT_EQ(JoinFlowSource(source.id(), first, renamed, { x, y }, FrameJoinType::inner), source);
    EXPECT_NE(JoinFlowSource(source.id(), first, second, { y, x }, FrameJoinType::inner), source);
    EXPECT_NE(JoinFlowSource(source.id(), first, second, { x, y }, FrameJoinType::left), source);
    // Only the id differs here, because this constructor generates one instead of taking
    // source.id().
    EXPECT_NE(JoinFlowSource(first, second, { x, y }, FrameJoinType::inner), source);
}

TEST(JoinFlowSource, TextsUseTheFramesCurrentNames)
{
    const auto first = localFrame("/data/orders.csv", "orders");
    const JoinFlowSource source(first, localFrame("/data/customers.csv", "customers"), {}, FrameJoinType::inner);
    // The rename comes after the source is built, and the texts below must show "Orders 2024", so
    // names are looked up when the text is asked for.
    first->setName("Orders 2024");
    EXPECT_EQ(source.title(), "Join source");
    EXPECT_EQ(source.description(), "Join between **Orders 2024** and **customers**");
    EXPECT_EQ(plainText(source.formattedUserFriendlyLocation()), "Join between Orders 2024 and customers");
    EXPECT_EQ(source.memberFrames(), (std::vector<FlowDataFramePtr> { source.frame1(), source.frame2() }));
}
