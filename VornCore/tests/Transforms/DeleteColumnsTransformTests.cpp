/*
 * Checks the step that removes a list of columns: its title and description, its JSON, the errors
 * for bad input and column renames. It is also set against the step that keeps columns, which can
 * hold the same list but must never be taken for it.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/KeepColumnsTransform.h"

#include "Transforms/NumberedColumns.h"
#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::expectRejected;
using vorn::testing::numberedColumns;

namespace {

} // namespace

// Only a list of exactly one name gets the singular; an empty list takes the plural.
TEST(DeleteColumnsTransform, TitleIsSingularForExactlyOneColumn)
{
    EXPECT_EQ(AnyTransform(DeleteColumnsTransform({"a"})).title(), "Delete Column");
    EXPECT_EQ(AnyTransform(DeleteColumnsTransform({"a", "b"})).title(), "Delete Columns");
    EXPECT_EQ(AnyTransform(DeleteColumnsTransform({})).title(), "Delete Columns");
}

TEST(DeleteColumnsTransform, DescriptionListsNamesAndCutsAfterAHundred)
{
    EXPECT_EQ(AnyTransform(DeleteColumnsTransform({"b", "a|x"})).description(), "b, a|x");
    EXPECT_EQ(DeleteColumnsTransform({}).description(), "");

    // The text for 100 names is first checked at both ends, then reused as the expected start for
    // 101 names. There the cut sets in and leaves 101 - 100 = 1 more.
    const std::string hundred = DeleteColumnsTransform(numberedColumns(100)).description();
    EXPECT_EQ(hundred.substr(0, 8), "c1, c2, ");
    EXPECT_EQ(hundred.substr(hundred.size() - 9), "c99, c100");
    EXPECT_EQ(DeleteColumnsTransform(numberedColumns(101)).description(), hundred + ", \u2026 and 1 more (101 total)");
}

TEST(DeleteColumnsTransform, JsonHoldsTheKindAndTheColumnsAndReadsBack)
{
    const DeleteColumnsTransform step({"b", "a"});
    EXPECT_EQ(step.toJson().dump(), R"({"transformType":"deleteColumns","columns":["b","a"]})");
    EXPECT_EQ(AnyTransform(step).toJson()["base"], step.toJson());
    EXPECT_EQ(DeleteColumnsTransform::fromJson(step.toJson()), step);
    // An empty list is written and read like any other, so a step that deletes nothing survives
    // saving.
    EXPECT_EQ(DeleteColumnsTransform::fromJson(DeleteColumnsTransform({}).toJson()), DeleteColumnsTransform({}));

    using Kind = DecodingError::Kind;
    // The two cases differ in the kind of error: an absent key is keyNotFound, while an entry that
    // is itself a list is a typeMismatch.
    expectRejected(DeleteColumnsTransform::fromJson,
        {
            {"missing columns", R"({"transformType":"deleteColumns"})", Kind::keyNotFound},
            {"entry not text", R"({"transformType":"deleteColumns","columns":[["a"]]})", Kind::typeMismatch},
        });
}

TEST(DeleteColumnsTransform, RewritingRenamesListedColumnsInPlace)
{
    // The renamed column sits between two others to show that it keeps its position and its
    // neighbours stay unchanged.
    const AnyTransform step(DeleteColumnsTransform({"a", "price", "b"}));
    const AnyTransform rewritten = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(rewritten.id(), step.id());
    EXPECT_EQ(rewritten, AnyTransform(DeleteColumnsTransform({"a", "cost", "b"})));
    // Same names but another kind: equality has to look at the kind, or deleting these columns
    // would pass for keeping them.
    EXPECT_NE(rewritten, AnyTransform(KeepColumnsTransform({"a", "cost", "b"})));
}
