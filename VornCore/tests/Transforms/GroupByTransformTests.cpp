/*
 * Checks the group-by step together with the aggregation types, date granularities and aggregate
 * items it is built from. The first tests fix the tables of raw values, codes and labels; the step
 * tests then rely on these spellings in descriptions, output names and JSON. Granularities are
 * matched to grouping columns by position, and a shorter granularity list is allowed, which
 * several tests cover. Steps are often wrapped in AnyTransform, so the envelope's title,
 * description, equality and rewriting are checked along the way.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <unordered_set>

using namespace vorn;
using vorn::testing::expectRejected;
using G = DateGroupGranularity;
using A = AggregationType;

TEST(AggregationType, RawValuesAndEngineCodesFollowTheirOwnTables)
{
    struct Row {
        A type;
        const char* raw;
        int32_t code;
    };
    // Rows stand in the order of allAggregationTypes, which isn't the order of the engine codes:
    // Sum is at index 2 with code 4, while Count is at index 8 with code 2. A code can therefore
    // not be derived from the position in the list.
    const Row rows[] = {
        {A::Average, "Average", 0}, {A::GeoAverage, "Geometric Average", 1}, {A::Sum, "Sum", 4},
        {A::Median, "Median", 5}, {A::Product, "Product", 6}, {A::StdDev, "Std Dev.", 7},
        {A::StdDevPop, "Population Std Dev.", 8}, {A::Variance, "Variance", 9}, {A::Count, "Count", 2},
        {A::CountDistinct, "Count Distinct", 3}, {A::Max, "Max", 10}, {A::Min, "Min", 11}, {A::Mode, "Mode", 12},
        {A::FirstValue, "First", 13}, {A::LastValue, "Last", 14},
    };
    // The loop indexes allAggregationTypes with the row number, so a size mismatch must end the
    // test before it reads past the end.
    ASSERT_EQ(std::size(rows), allAggregationTypes.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].raw);
        EXPECT_EQ(allAggregationTypes[i], rows[i].type);
        EXPECT_EQ(rawValue(rows[i].type), rows[i].raw);
        EXPECT_EQ(engineCode(rows[i].type), rows[i].code);
        // Text and JSON must both lead back to the same type, so the raw value has to be unique
        // within the table.
        EXPECT_EQ(aggregationTypeFromRawValue(rows[i].raw), rows[i].type);
        EXPECT_EQ(aggregationTypeFromJson(toJson(rows[i].type)), rows[i].type);
    }
    EXPECT_EQ(toJson(A::StdDevPop).dump(), R"("Population Std Dev.")");
    // Raw values match exactly: a change of case, a dropped final period, the enumerator's own
    // name and an empty text all find nothing.
    for (const char* text : {"population std dev.", "Population Std Dev", "StdDevPop", "sum", ""})
        EXPECT_EQ(aggregationTypeFromRawValue(text), std::nullopt) << text;
    // The JSON reader throws where the text lookup returns nullopt. An engine code such as 4 isn't
    // accepted in place of the raw text.
    EXPECT_THROW(aggregationTypeFromJson(Json("sum")), DecodingError);
    EXPECT_THROW(aggregationTypeFromJson(Json(4)), DecodingError);
}

TEST(AggregationType, NumericalAndNonNumericalCasesSplitAllCasesInOrder)
{
    // Joins the 8 numerical and 7 other types, which must give the full list of 15 without gaps,
    // repeats or reordering.
    std::vector<A> joined(numericalAggregationTypes.begin(), numericalAggregationTypes.end());
    joined.insert(joined.end(), nonNumericalAggregationTypes.begin(), nonNumericalAggregationTypes.end());
    // With both end iterators given, std::equal also compares the lengths, so a missing or surplus
    // type fails instead of being read out of bounds.
    EXPECT_TRUE(std::equal(joined.begin(), joined.end(), allAggregationTypes.begin(), allAggregationTypes.end()));
    EXPECT_EQ(numericalAggregationTypes.back(), A::Variance);
    EXPECT_EQ(nonNumericalAggregationTypes.front(), A::Count);
}

TEST(DateGroupGranularity, RawValuesLabelsAndOutputNames)
{
    struct Row {
        G granularity;
        int32_t raw;
        const char* label;
        const char* outputName;
    };
    // Raw values start at -1 for none, so each one is its list index minus 1: month is at index 3
    // and has raw value 2.
    const Row rows[] = {
        {G::none, -1, "Raw", "order_date"}, {G::year, 0, "Year", "YEAR(order_date)"},
        {G::quarter, 1, "Quarter", "QUARTER(order_date)"}, {G::month, 2, "Month", "MONTH(order_date)"},
        {G::week, 3, "Week", "WEEK(order_date)"}, {G::day, 4, "Day", "DAY(order_date)"},
        {G::hour, 5, "Hour", "HOUR(order_date)"}, {G::minute, 6, "Minute", "MINUTE(order_date)"},
        {G::second, 7, "Second", "SECOND(order_date)"},
    };
    ASSERT_EQ(std::size(rows), allDateGroupGranularities.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].label);
        EXPECT_EQ(allDateGroupGranularities[i], rows[i].granularity);
        EXPECT_EQ(rawValue(rows[i].granularity), rows[i].raw);
        EXPECT_EQ(dateGroupGranularityFromRawValue(rows[i].raw), rows[i].granularity);
        EXPECT_EQ(label(rows[i].granularity), rows[i].label);
        // The output name wraps the column in the granularity's function, as in MONTH(order_date);
        // none leaves the column name as it is.
        EXPECT_EQ(outputColumnName(rows[i].granularity, "order_date"), rows[i].outputName);
        EXPECT_EQ(toJson(rows[i].granularity), Json(rows[i].raw));
    }
    EXPECT_EQ(columnPrefix(G::none), "");
    // -2 and 8 lie just outside the valid range of -1 to 7, one on each side.
    EXPECT_EQ(dateGroupGranularityFromRawValue(-2), std::nullopt);
    EXPECT_EQ(dateGroupGranularityFromRawValue(8), std::nullopt);
    // JSON holds the number and not the label, so a text is rejected just as an out-of-range
    // number is.
    EXPECT_THROW(dateGroupGranularityFromJson(Json(8)), DecodingError);
    EXPECT_THROW(dateGroupGranularityFromJson(Json("month")), DecodingError);
}

TEST(GroupByAggregateItem, SameColumnAndAggregationShareIdentityAndHash)
{
    const GroupByAggregateItem item("price", A::Sum);
    // The id joins the column and the aggregation's raw value with a hyphen, so spaces and periods
    // from the raw value end up in it.
    EXPECT_EQ(item.id(), "price-Sum");
    EXPECT_EQ(GroupByAggregateItem("price", A::StdDevPop).id(), "price-Population Std Dev.");
    EXPECT_EQ(item, GroupByAggregateItem("price", A::Sum));
    EXPECT_NE(item, GroupByAggregateItem("price", A::Count));
    EXPECT_NE(item, GroupByAggregateItem("cost", A::Sum));

    // Equal items must also hash alike, or the set could keep both. The second item here is built
    // separately, so the set has to recognize it by content.
    const std::unordered_set<GroupByAggregateItem> set = {item, GroupByAggregateItem("price", A::Sum)};
    EXPECT_EQ(set.size(), 1U);
}

TEST(GroupByAggregateItem, JsonHoldsColumnAndAggregationRawValue)
{
    const GroupByAggregateItem item("price", A::StdDevPop);
    EXPECT_EQ(item.toJson().dump(), R"({"column":"price","aggregation":"Population Std Dev."})");
    EXPECT_EQ(GroupByAggregateItem::fromJson(item.toJson()), item);
    EXPECT_THROW(GroupByAggregateItem::fromJson(Json::parse(R"({"column":"price"})")), DecodingError);
    // The aggregation text is matched by case inside an item as well; "Std Dev." would be
    // accepted.
    EXPECT_THROW(GroupByAggregateItem::fromJson(Json::parse(R"({"column":"price","aggregation":"STD DEV."})")),
        DecodingError);
}

TEST(GroupByTransform, TitleCountsGroupingColumnsInInflectionMarkup)
{
    // The stored title keeps the singular "column" whatever the count; the markup only marks the
    // phrase for inflection, and displayTitle turns it into readable text.
    EXPECT_EQ(AnyTransform(GroupByTransform({}, {}, {})).title(), "Grouping by ^[0 column](inflect:true)");
    EXPECT_EQ(AnyTransform(GroupByTransform({"a", "b", "c"}, {}, {})).title(),
        "Grouping by ^[3 column](inflect:true)");
}

TEST(GroupByTransform, DisplayTitleReadsTheCountInAgreement)
{
    // Only a count of 1 takes the singular, so 0 reads "0 columns".
    EXPECT_EQ(AnyTransform(GroupByTransform({}, {}, {})).displayTitle(), "Grouping by 0 columns");
    EXPECT_EQ(AnyTransform(GroupByTransform({"a"}, {}, {})).displayTitle(), "Grouping by 1 column");
    EXPECT_EQ(AnyTransform(GroupByTransform({"a", "b", "c"}, {}, {})).displayTitle(), "Grouping by 3 columns");
    // A title without markup reads as it stands.
    EXPECT_EQ(AnyTransform(DeleteColumnsTransform({"x"})).displayTitle(), "Delete Column");
}

TEST(GroupByTransform, DescriptionShowsOutputNamesAndAggregates)
{
    const std::vector<GroupByAggregateItem> sumAndDistinct
        = {GroupByAggregateItem("price", A::Sum), GroupByAggregateItem("id", A::CountDistinct)};
    struct Case {
        const char* name;
        GroupByTransform step;
        std::string description;
    };
    // With grouping columns the text starts with "By" and shows output names: order_date with
    // G::month becomes "MONTH(order_date)", while region with G::none stays plain. Without them it
    // starts with "Computes" and ends with "over all rows". The last case has an empty aggregate
    // list between two fixed parts, which leaves two spaces in a row.
    const Case cases[] = {
        {"groups and aggregates", GroupByTransform({"region", "order_date"}, sumAndDistinct, {G::none, G::month}),
            R"x(By "region", "MONTH(order_date)", computing Sum of "price", Count Distinct of "id")x"},
        {"granularities shorter than columns", GroupByTransform({"order_date", "region"}, {}, {G::year}),
            R"x(By "YEAR(order_date)", "region")x"},
        {"no granularities", GroupByTransform({"order_date"}, {}, {}), R"(By "order_date")"},
        {"aggregates only", GroupByTransform({}, sumAndDistinct, {}),
            R"(Computes Sum of "price", Count Distinct of "id" over all rows)"},
        {"nothing at all", GroupByTransform({}, {}, {}), "Computes  over all rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnyTransform(c.step).description(), c.description);
    }
}

TEST(GroupByTransform, MissingGranularitiesCountAsNone)
{
    // Three columns with two granularities: index 1 has an explicit none and index 2 has no entry,
    // yet both must read as none.
    const GroupByTransform step({"order_date", "created", "region"}, {}, {G::month, G::none});
    EXPECT_EQ(step.granularity(0), G::month);
    EXPECT_EQ(step.granularity(1), G::none);
    EXPECT_EQ(step.granularity(2), G::none);
    EXPECT_EQ(step.groupingColumnOutputName(0), "MONTH(order_date)");
    EXPECT_EQ(step.groupingColumnOutputName(1), "created");
    EXPECT_EQ(step.groupingColumnOutputName(2), "region");
    // Index 3 is past the last grouping column and gives an empty name instead of an error.
    EXPECT_EQ(step.groupingColumnOutputName(3), "");
    // Stored as given: the engine receives the shorter list.
    EXPECT_EQ(step.groupingGranularities.size(), 2U);
    // Writing doesn't pad the list to the number of columns: month and none give 2 and -1, with
    // nothing for "region".
    EXPECT_EQ(step.toJson()["groupingGranularities"].dump(), "[2,-1]");
}

TEST(GroupByTransform, JsonWritesAllFourListsInOrderAndReadsBack)
{
    const GroupByTransform step({"region", "order_date"},
        {GroupByAggregateItem("price", A::Sum), GroupByAggregateItem("id", A::Count)}, {G::none, G::month});
    // The dump is compared as text, so the key order is fixed: kind, columns, aggregates,
    // granularities. Aggregations are written as raw texts, granularities as numbers.
    EXPECT_EQ(step.toJson().dump(),
        R"({"transformType":"groupBy","groupingColumns":["region","order_date"],)"
        R"("groupingAggregates":[{"column":"price","aggregation":"Sum"},{"column":"id","aggregation":"Count"}],)"
        R"("groupingGranularities":[-1,2]})");
    EXPECT_EQ(AnyTransform(step).toJson()["base"], step.toJson());
    EXPECT_EQ(GroupByTransform::fromJson(step.toJson()), step);

    const GroupByTransform empty({}, {}, {});
    // Empty lists are written out rather than left off, which matters because reading fails when
    // one of the three keys is absent.
    EXPECT_EQ(empty.toJson().dump(),
        R"({"transformType":"groupBy","groupingColumns":[],"groupingAggregates":[],"groupingGranularities":[]})");
    EXPECT_EQ(GroupByTransform::fromJson(empty.toJson()), empty);
}

TEST(GroupByTransform, ReadingRejectsMissingListsAndUnknownValues)
{
    using Kind = DecodingError::Kind;
    // Shared opening of the JSON objects below. It leaves the object open, so each row must add
    // the remaining keys and the closing brace.
    const std::string head = R"({"transformType":"groupBy",)";
    // A value of the right JSON type but outside the known set, such as 8 or "SUM", is
    // dataCorrupted. A value of the wrong JSON type, such as "month" for a granularity, is
    // typeMismatch.
    expectRejected(GroupByTransform::fromJson,
        {
            {"missing granularities", head + R"("groupingColumns":[],"groupingAggregates":[]})", Kind::keyNotFound},
            {"missing aggregates", head + R"("groupingColumns":[],"groupingGranularities":[]})", Kind::keyNotFound},
            {"missing columns", head + R"("groupingAggregates":[],"groupingGranularities":[]})", Kind::keyNotFound},
            {"granularity out of range",
                head + R"("groupingColumns":["d"],"groupingAggregates":[],"groupingGranularities":[8]})",
                Kind::dataCorrupted},
            {"granularity as text",
                head + R"("groupingColumns":["d"],"groupingAggregates":[],"groupingGranularities":["month"]})",
                Kind::typeMismatch},
            {"unknown aggregation",
                head + R"("groupingColumns":[],"groupingAggregates":[{"column":"p","aggregation":"SUM"}],)"
                       R"("groupingGranularities":[]})",
                Kind::dataCorrupted},
            {"aggregate without column",
                head + R"("groupingColumns":[],"groupingAggregates":[{"aggregation":"Sum"}],)"
                       R"("groupingGranularities":[]})",
                Kind::keyNotFound},
            {"columns not a list",
                head + R"("groupingColumns":"a","groupingAggregates":[],"groupingGranularities":[]})",
                Kind::typeMismatch},
        });
}

TEST(GroupByTransform, EqualityComparesAllThreeListsInOrder)
{
    const GroupByTransform step({"a", "b"}, {GroupByAggregateItem("x", A::Sum)}, {G::year});
    // Two envelopes made from separate copies are equal, so the comparison goes by the step's
    // content.
    EXPECT_EQ(AnyTransform(step), AnyTransform(GroupByTransform(step)));
    EXPECT_NE(AnyTransform(step), AnyTransform(GroupByTransform({"b", "a"}, step.groupingAggregates, {G::year})));
    // Same column "x" with another aggregation: the aggregates are compared in full, not by column
    // alone.
    EXPECT_NE(AnyTransform(step),
        AnyTransform(GroupByTransform(step.groupingColumns, {GroupByAggregateItem("x", A::Max)}, {G::year})));
    // An explicit none differs from a missing entry, although both group the same way.
    EXPECT_NE(AnyTransform(step),
        AnyTransform(GroupByTransform(step.groupingColumns, step.groupingAggregates, {G::year, G::none})));
}

TEST(GroupByTransform, RewritingRenamesGroupingAndAggregateColumnsOnly)
{
    // "price" is both grouped and summed, so one rename has to reach both lists. "region", "id"
    // and the one-entry granularity list must come through unchanged.
    const AnyTransform step(GroupByTransform({"price", "region"},
        {GroupByAggregateItem("price", A::Sum), GroupByAggregateItem("id", A::Count)}, {G::month}));
    const AnyTransform rewritten = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(rewritten.id(), step.id());
    EXPECT_EQ(rewritten,
        AnyTransform(GroupByTransform({"cost", "region"},
            {GroupByAggregateItem("cost", A::Sum), GroupByAggregateItem("id", A::Count)}, {G::month})));
    // Column names are matched by case: "Price" finds no reference, and the result equals the
    // original step.
    EXPECT_EQ(step.replacingColumnReferences("Price", "cost"), step);
}
