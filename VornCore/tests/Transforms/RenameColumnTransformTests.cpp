/*
 * Checks the step that gives a column a new name: its texts, its JSON, its equality and its
 * reaction when a column it reads is renamed elsewhere. The old name is a reference to an existing
 * column and the new name is one the step introduces, and the last test depends on that
 * difference. Most checks go through AnyTransform, so the envelope is covered too.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/SortTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::expectRejected;

TEST(RenameColumnTransform, TitleNamesTheOldColumnAndDescriptionTheNewOne)
{
    const AnyTransform step(RenameColumnTransform("a", "b"));
    EXPECT_EQ(step.transformType(), TransformType::renameColumn);
    EXPECT_EQ(step.title(), "Rename column: a");
    EXPECT_EQ(step.description(), "To b");

    // Names are shown as they stand: no quotes, no escaping, same names allowed.
    const AnyTransform odd(RenameColumnTransform("it's\n\"x\"", "it's\n\"x\""));
    // Quotes and the line break come through raw, unlike the values in filter rules or merge
    // descriptions, which are quoted and escaped.
    EXPECT_EQ(odd.title(), "Rename column: it's\n\"x\"");
    EXPECT_EQ(odd.description(), "To it's\n\"x\"");
}

TEST(RenameColumnTransform, JsonHoldsTheKindThenBothNamesAndReadsBack)
{
    const RenameColumnTransform step("price", "cost");
    // The text comparison fixes the order in which members are written; reading, as shown below,
    // accepts any order.
    EXPECT_EQ(step.toJson().dump(), R"({"transformType":"renameColumn","oldName":"price","newName":"cost"})");
    EXPECT_EQ(AnyTransform(step).toJson()["base"], step.toJson());
    EXPECT_EQ(RenameColumnTransform::fromJson(step.toJson()), step);

    // Any member order; unknown members ignored.
    const Json reordered
        = Json::parse(R"({"newName":"cost","extra":1,"oldName":"price","transformType":"renameColumn"})");
    EXPECT_EQ(RenameColumnTransform::fromJson(reordered), step);
}

TEST(RenameColumnTransform, ReadingRejectsMissingOrMistypedNames)
{
    using Kind = DecodingError::Kind;
    // The kind tag is matched by case, so "RenameColumn" is an unknown kind and gives
    // dataCorrupted. A null name and a number as name are told apart as valueNotFound and
    // typeMismatch.
    expectRejected(RenameColumnTransform::fromJson,
        {
            {"missing oldName", R"({"transformType":"renameColumn","newName":"b"})", Kind::keyNotFound},
            {"null newName", R"({"transformType":"renameColumn","oldName":"a","newName":null})", Kind::valueNotFound},
            {"number newName", R"({"transformType":"renameColumn","oldName":"a","newName":3})", Kind::typeMismatch},
            {"missing kind", R"({"oldName":"a","newName":"b"})", Kind::keyNotFound},
            {"unknown kind", R"({"transformType":"RenameColumn","oldName":"a","newName":"b"})", Kind::dataCorrupted},
            {"not an object", R"(["renameColumn","a","b"])", Kind::typeMismatch},
        });
}

TEST(RenameColumnTransform, EqualityComparesBothNamesAndTheKind)
{
    const AnyTransform step(RenameColumnTransform("a", "b"));
    EXPECT_EQ(step, AnyTransform(RenameColumnTransform("a", "b")));
    EXPECT_NE(step, AnyTransform(RenameColumnTransform("a", "c")));
    EXPECT_NE(step, AnyTransform(RenameColumnTransform("x", "b")));
    // Envelopes around steps of different kinds can be compared and are unequal.
    EXPECT_NE(step, AnyTransform(SortTransform({})));
}

TEST(RenameColumnTransform, RewritingFollowsTheColumnReadNotTheNameGiven)
{
    // "price" is the column read here, so the old name becomes "cost" while "amount" stays.
    const AnyTransform reads(RenameColumnTransform("price", "amount"));
    const AnyTransform rewritten = reads.replacingColumnReferences("price", "cost");
    EXPECT_EQ(rewritten.id(), reads.id());
    ASSERT_NE(rewritten.as<RenameColumnTransform>(), nullptr);
    EXPECT_EQ(*rewritten.as<RenameColumnTransform>(), RenameColumnTransform("cost", "amount"));

    // Here "price" is the name the step gives, not a column it reads, so the rewrite must leave
    // the step as it was.
    const AnyTransform gives(RenameColumnTransform("x", "price"));
    const AnyTransform unchanged = gives.replacingColumnReferences("price", "cost");
    EXPECT_EQ(unchanged, gives);
    EXPECT_EQ(unchanged.id(), gives.id());
}
