/*
 * Runs one set of typed tests over two step kinds that both hold an ordered list of column names,
 * so their texts, JSON, errors and renames are held to the same behaviour. Expected JSON is put
 * together from the kind's own raw value, the one part that differs. A last plain test then shows
 * that the two kinds never compare equal, even with the same list.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Transforms/ColumnOrderTransform.h"
#include "VornCore/Transforms/ReorderColumnsTransform.h"

#include "Transforms/NumberedColumns.h"
#include "Transforms/StepDecodingExpectations.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::expectRejected;
using vorn::testing::numberedColumns;

namespace {

// Empty on purpose: GoogleTest needs a class template to carry the type parameter, and there is no
// shared state.
template <class Kind>
class ColumnOrderKinds : public ::testing::Test { };

using Kinds = ::testing::Types<ColumnOrderTransform, ReorderColumnsTransform>;

class KindNames {
public:
    template <class Kind>
    static std::string GetName(int)
    {
        // GoogleTest calls this for each type and uses the result in the test names in place of an
        // index. A step with an empty list is built just to ask for its kind.
        return std::string(rawValue(Kind({}).transformType()));
    }
};

} // namespace

// Must come before the typed tests below, each of which then runs once per kind.
TYPED_TEST_SUITE(ColumnOrderKinds, Kinds, KindNames);

TYPED_TEST(ColumnOrderKinds, TitleIsFixedAndDescriptionListsTheNamesAsTheyStand)
{
    // Names are joined as they are, with no quoting or escaping.
    const AnyTransform step(TypeParam({"b", "a", "it's \"c\""}));
    EXPECT_EQ(step.title(), "Reorder Columns");
    EXPECT_EQ(step.description(), "b, a, it's \"c\"");

    const AnyTransform none(TypeParam({}));
    EXPECT_EQ(none.title(), "Reorder Columns");
    EXPECT_EQ(none.description(), "");
}

// Exactly 100 names are shown in full; the cut starts above that. With 150 names the first 100 are
// followed by the rest as a count: 150 - 100 = 50 more.
TYPED_TEST(ColumnOrderKinds, DescriptionCutsAfterAHundredNames)
{
    std::string hundred;
    for (const std::string& name : numberedColumns(100))
        hundred += (hundred.empty() ? "" : ", ") + name;
    EXPECT_EQ(TypeParam(numberedColumns(100)).description(), hundred);
    EXPECT_EQ(TypeParam(numberedColumns(150)).description(), hundred + ", \u2026 and 50 more (150 total)");
}

TYPED_TEST(ColumnOrderKinds, JsonHoldsTheKindAndTheColumnsAndReadsBack)
{
    const TypeParam step({"b", "a"});
    const std::string tag(rawValue(step.transformType()));
    EXPECT_EQ(step.toJson().dump(), R"({"transformType":")" + tag + R"(","columns":["b","a"]})");
    EXPECT_EQ(AnyTransform(step).toJson()["base"], step.toJson());
    EXPECT_EQ(TypeParam::fromJson(step.toJson()), step);

    const TypeParam empty({});
    EXPECT_EQ(empty.toJson().dump(), R"({"transformType":")" + tag + R"(","columns":[]})");
    EXPECT_EQ(TypeParam::fromJson(empty.toJson()), empty);
}

TYPED_TEST(ColumnOrderKinds, ReadingRequiresAListOfTextsUnderItsOwnKind)
{
    using Kind = DecodingError::Kind;
    const std::string tag(rawValue(TypeParam({}).transformType()));
    // Ends in a comma so a case can append its "columns" entry. The case without columns cannot
    // use it, since the trailing comma would make the JSON itself invalid.
    const std::string head = R"({"transformType":")" + tag + R"(",)";
    expectRejected(TypeParam::fromJson,
        {
            {"missing columns", R"({"transformType":")" + tag + R"("})", Kind::keyNotFound},
            {"columns not a list", head + R"("columns":"a"})", Kind::typeMismatch},
            {"entry not text", head + R"("columns":["a",1]})", Kind::typeMismatch},
            {"missing kind", R"({"columns":[]})", Kind::keyNotFound},
        });
}

TYPED_TEST(ColumnOrderKinds, OrderMattersForEqualityAndRewritingKeepsIt)
{
    // The repeated "price" is deliberate: duplicates are kept, and a rename changes both places
    // without moving them, giving cost, name, cost.
    const AnyTransform step(TypeParam({"price", "name", "price"}));
    EXPECT_EQ(step, AnyTransform(TypeParam({"price", "name", "price"})));
    EXPECT_NE(step, AnyTransform(TypeParam({"name", "price", "price"})));

    const AnyTransform rewritten = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(rewritten.id(), step.id());
    EXPECT_EQ(rewritten, AnyTransform(TypeParam({"cost", "name", "cost"})));
}

TEST(ColumnOrderTransform, TheTwoKindsLookAlikeButAreDifferentSteps)
{
    const AnyTransform order(ColumnOrderTransform({"b", "a"}));
    const AnyTransform reorder(ReorderColumnsTransform({"b", "a"}));
    EXPECT_EQ(order.title(), reorder.title());
    EXPECT_EQ(order.description(), reorder.description());
    // Nothing a user reads tells these two apart, so code must go by the kind and not by title or
    // description.
    EXPECT_NE(order, reorder);
    EXPECT_NE(order.transformType(), reorder.transformType());
    // Read as the other kind (the envelope decides), the settings make that kind.
    EXPECT_EQ(AnyTransform(ReorderColumnsTransform::fromJson(order.toJson()["base"])), reorder);
}
