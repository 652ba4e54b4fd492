/*
 * Checks that a sort step treats its descriptors as an ordered list: the description, the JSON,
 * equality and column renaming all follow the order in which the keys were given. Two shared
 * descriptors, one per direction, are combined in different orders to show this. Most checks go
 * through AnyTransform, so they also prove that the envelope passes calls on to the step it holds.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/SortTransform.h"

#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::expectRejected;

namespace {

// Shared by several tests as constants; expected texts below spell out their column and direction,
// so changing either one breaks those texts.
const FrameSortDescriptor priceDown("price", SortOrder::reverse);
const FrameSortDescriptor nameUp("name", SortOrder::forward);

} // namespace

TEST(SortTransform, DescriptionHasOneLinePerKeyInOrder)
{
    struct Case {
        const char* name;
        std::vector<FrameSortDescriptor> descriptors;
        std::string description;
    };
    // Lines are joined with a newline and no trailing one, and an empty list gives an empty text.
    // Column names go in raw: the name "a: b\nc" yields two lines, so the description cannot be
    // parsed back into keys.
    const Case cases[] = {
        {"two keys", {priceDown, nameUp}, "price: reverse\nname: forward"},
        {"keys swapped", {nameUp, priceDown}, "name: forward\nprice: reverse"},
        {"no keys", {}, ""},
        {"names unescaped", {{"a: b\nc", SortOrder::forward}}, "a: b\nc: forward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AnyTransform step(SortTransform(c.descriptors));
        EXPECT_EQ(step.title(), "Sort");
        EXPECT_EQ(step.description(), c.description);
    }
}

TEST(SortTransform, JsonWritesEachKeyWithItsOrderCaseAndReadsBack)
{
    const SortTransform step({priceDown, nameUp});
    EXPECT_EQ(step.toJson().dump(),
        R"({"transformType":"sort","descriptors":[{"column":"price","order":{"reverse":{}}},)"
        R"({"column":"name","order":{"forward":{}}}]})");
    // The envelope stores the same object under "base" that the step writes by itself.
    EXPECT_EQ(AnyTransform(step).toJson()["base"], step.toJson());
    EXPECT_EQ(SortTransform::fromJson(step.toJson()), step);

    // A sort without keys is a valid step: it writes an empty list and reads back equal, whereas a
    // missing "descriptors" key is refused below.
    const SortTransform empty({});
    EXPECT_EQ(empty.toJson().dump(), R"({"transformType":"sort","descriptors":[]})");
    EXPECT_EQ(SortTransform::fromJson(empty.toJson()), empty);
}

TEST(SortTransform, ReadingRejectsBadKeysAndUnknownDirections)
{
    using Kind = DecodingError::Kind;
    // A direction is an object with exactly one key naming the case. Bare text or two keys is a
    // typeMismatch, while a single key with an unknown name, such as "Forward", is dataCorrupted
    // because case matters.
    expectRejected(SortTransform::fromJson,
        {
            {"missing descriptors", R"({"transformType":"sort"})", Kind::keyNotFound},
            {"descriptors not a list", R"({"transformType":"sort","descriptors":{}})", Kind::typeMismatch},
            {"descriptor not an object", R"({"transformType":"sort","descriptors":["price"]})", Kind::typeMismatch},
            {"missing order", R"({"transformType":"sort","descriptors":[{"column":"a"}]})", Kind::keyNotFound},
            {"missing column", R"({"transformType":"sort","descriptors":[{"order":{"forward":{}}}]})",
                Kind::keyNotFound},
            {"numeric column", R"({"transformType":"sort","descriptors":[{"column":1,"order":{"forward":{}}}]})",
                Kind::typeMismatch},
            {"order as bare text", R"({"transformType":"sort","descriptors":[{"column":"a","order":"forward"}]})",
                Kind::typeMismatch},
            {"order in other case",
                R"({"transformType":"sort","descriptors":[{"column":"a","order":{"Forward":{}}}]})",
                Kind::dataCorrupted},
            {"two orders",
                R"({"transformType":"sort","descriptors":[{"column":"a","order":{"forward":{},"reverse":{}}}]})",
                Kind::typeMismatch},
            {"trim object tagged sort", R"({"transformType":"sort","column":"a"})", Kind::keyNotFound},
        });
}

TEST(SortTransform, KeysInAnotherOrderMakeAnotherStep)
{
    EXPECT_EQ(AnyTransform(SortTransform({priceDown, nameUp})), AnyTransform(SortTransform({priceDown, nameUp})));
    EXPECT_NE(AnyTransform(SortTransform({priceDown, nameUp})), AnyTransform(SortTransform({nameUp, priceDown})));
    EXPECT_NE(AnyTransform(SortTransform({priceDown})),
        AnyTransform(SortTransform({{"price", SortOrder::forward}})));
}

TEST(SortTransform, RewritingRenamesKeyColumnsAndKeepsDirections)
{
    // "price" occurs twice with opposite directions, so the rewrite must reach both entries
    // without merging them or stopping at the first.
    const AnyTransform step(SortTransform({priceDown, nameUp, {"price", SortOrder::forward}}));
    const AnyTransform rewritten = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(rewritten.id(), step.id());
    ASSERT_NE(rewritten.as<SortTransform>(), nullptr);
    EXPECT_EQ(rewritten.as<SortTransform>()->descriptors,
        (std::vector<FrameSortDescriptor> {
            {"cost", SortOrder::reverse}, nameUp, {"cost", SortOrder::forward}}));
    // Renaming a column that no key uses gives a step equal to the one it started from.
    EXPECT_EQ(step.replacingColumnReferences("absent", "x"), step);
}
