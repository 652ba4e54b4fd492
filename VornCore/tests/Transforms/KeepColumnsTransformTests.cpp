/*
 * Checks the step that keeps a list of columns: its fixed title, its description, its JSON and how
 * it reacts to a renamed column. The description is held against that of DeleteColumnsTransform,
 * so the two steps must go on wording their lists alike.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/KeepColumnsTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::expectRejected;

TEST(KeepColumnsTransform, TitleIsTheSameForAnyNumberOfColumns)
{
    // The first element spells out its type, which lets the braces after it be read as column
    // lists too.
    for (const std::vector<std::string>& columns : {std::vector<std::string> {}, {"a"}, {"a", "b"}}) {
        SCOPED_TRACE(columns.size());
        EXPECT_EQ(AnyTransform(KeepColumnsTransform(columns)).title(), "Keeps Column");
    }
}

TEST(KeepColumnsTransform, DescriptionIsTheListTextOfDeleteSteps)
{
    std::vector<std::string> columns;
    // One column more than the 100 that the description lists by name, so the shortened form is
    // reached.
    for (int i = 0; i < 101; ++i)
        columns.push_back("col " + std::to_string(i));
    EXPECT_EQ(AnyTransform(KeepColumnsTransform({"b", "a"})).description(), "b, a");
    EXPECT_EQ(KeepColumnsTransform(columns).description(), DeleteColumnsTransform(columns).description());
    // Comparing the two steps alone would pass if neither shortened its list; this pins the tail
    // text itself.
    EXPECT_NE(KeepColumnsTransform(columns).description().find("and 1 more (101 total)"), std::string::npos);
}

TEST(KeepColumnsTransform, JsonHoldsTheKindAndTheColumnsAndReadsBack)
{
    const KeepColumnsTransform step({"b", "a"});
    EXPECT_EQ(step.toJson().dump(), R"({"transformType":"keepColumns","columns":["b","a"]})");
    EXPECT_EQ(AnyTransform(step).toJson()["base"], step.toJson());
    EXPECT_EQ(KeepColumnsTransform::fromJson(step.toJson()), step);

    using Kind = DecodingError::Kind;
    expectRejected(KeepColumnsTransform::fromJson,
        {
            {"missing columns", R"({"transformType":"keepColumns"})", Kind::keyNotFound},
            {"null columns", R"({"transformType":"keepColumns","columns":null})", Kind::valueNotFound},
        });
}

TEST(KeepColumnsTransform, EqualityAndRewritingFollowTheListInOrder)
{
    const AnyTransform step(KeepColumnsTransform({"price", "name"}));
    // The same columns in another order are a different step.
    EXPECT_NE(step, AnyTransform(KeepColumnsTransform({"name", "price"})));
    const AnyTransform rewritten = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(rewritten.id(), step.id());
    EXPECT_EQ(rewritten, AnyTransform(KeepColumnsTransform({"cost", "name"})));
    // No column matches "PRICE" by case, so nothing is rewritten.
    EXPECT_EQ(step.replacingColumnReferences("PRICE", "cost"), step);
}
