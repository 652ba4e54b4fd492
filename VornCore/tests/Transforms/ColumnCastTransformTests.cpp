/*
 * Checks the step that casts one column to a target type: the texts shown for it, its JSON form,
 * the errors for bad input, equality and column renames. Most checks wrap the step in
 * AnyTransform, so they also cover how the envelope passes calls on to it. Decoding failures go
 * through one helper that turns an exception into its message, so tests can compare exact wording.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/ColumnCastTransform.h"

#include "Foundation/DecodingMessage.h"
#include "Types/CastableTypeSamples.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::testing::decimal;

namespace {

// Gives the message of the decoding error, or the word "decoded" when the text reads without one.
// Comparing against "decoded" with EXPECT_NE therefore asserts only that reading failed.
std::string decodingError(const std::string& text)
{
    return vorn::testing::decodingMessageOf([&] { (void)ColumnCastTransform::fromJson(Json::parse(text)); }, "decoded");
}

} // namespace

TEST(ColumnCastTransform, TitleNamesTheColumnAndDescriptionTheTargetType)
{
    struct Case {
        ColumnCastTransform step;
        const char* title;
        const char* description;
    };
    // A Decimal with its own precision and scale shows them without a space, as in Decimal(10,2).
    // One without them shows Decimal(18, 3), with a space. An empty column name leaves the title
    // ending right after the colon and space.
    const std::vector<Case> cases = {
        {{"amount", CastableType::Integer()}, "Cast column: amount", "To Integer"},
        {{"price", decimal(10, 2)}, "Cast column: price", "To Decimal(10,2)"},
        {{"price", CastableType(CastableTypeId::Decimal)}, "Cast column: price", "To Decimal(18, 3)"},
        {{"at", CastableType::TimestampTZ()}, "Cast column: at", "To Timestamp (time zone)"},
        {{"name", CastableType::String()}, "Cast column: name", "To String"},
        {{"", CastableType::String()}, "Cast column: ", "To String"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const AnyTransform step(c.step);
        EXPECT_EQ(step.transformType(), TransformType::columnCast);
        EXPECT_EQ(step.title(), c.title);
        EXPECT_EQ(step.description(), c.description);
    }
}

TEST(ColumnCastTransform, JsonHoldsKindColumnAndTargetTypeInOrder)
{
    const ColumnCastTransform toInteger("amount", CastableType::Integer());
    // Comparing the dumped text fixes the key order, which comparing parsed objects might not.
    EXPECT_EQ(toInteger.toJson().dump(), R"({"transformType":"columnCast","column":"amount","toType":{"id":"Integer"}})");

    const ColumnCastTransform toDecimal("price", decimal(10, 2));
    EXPECT_EQ(ColumnCastTransform::fromJson(json::parse(toDecimal.toJson().dump())), toDecimal);

    const AnyTransform envelope(toDecimal);
    const AnyTransform read = AnyTransform(ColumnCastTransform::fromJson(envelope.toJson()["base"]));
    EXPECT_EQ(read, envelope);

    // The delimiter x is needed because the text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string early. The input also shows that key order does
    // not matter on reading and that an unknown key is ignored.
    const auto timeZone = ColumnCastTransform::fromJson(Json::parse(
        R"x({"toType":{"id":"Timestamp (time zone)"},"column":"at","transformType":"columnCast","other":1})x"));
    EXPECT_EQ(timeZone.toType, CastableType::TimestampTZ());
    EXPECT_EQ(timeZone.column, "at");
}

TEST(ColumnCastTransform, JsonRejectsMissingKeysAndUnknownTypes)
{
    // The id in JSON is the text "Timestamp (time zone)", so the C++ name TimestampTZ is refused.
    EXPECT_EQ(decodingError(R"({"transformType":"columnCast","column":"at","toType":{"id":"TimestampTZ"}})"),
        "Cannot initialize CastableTypeId from invalid String value TimestampTZ for key \"id\".");
    EXPECT_EQ(decodingError(R"({"transformType":"columnCast","toType":{"id":"Integer"}})"),
        "No value associated with key \"column\".");
    EXPECT_EQ(decodingError(R"({"transformType":"columnCast","column":"a"})"),
        "No value associated with key \"toType\".");
    // The error names the innermost missing key, "id", and not the "toType" that should hold it.
    EXPECT_EQ(decodingError(R"({"transformType":"columnCast","column":"a","toType":{}})"),
        "No value associated with key \"id\".");
    // The tag is required even when the step's own decoder is called directly and the kind is
    // already known.
    EXPECT_EQ(decodingError(R"({"column":"a","toType":{"id":"Integer"}})"),
        "No value associated with key \"transformType\".");
    EXPECT_NE(decodingError(R"({"transformType":"columnCast","column":7,"toType":{"id":"Integer"}})"), "decoded");
    EXPECT_NE(decodingError(R"([])"), "decoded");
}

TEST(ColumnCastTransform, EqualityComparesColumnAndTheWholeTargetType)
{
    const AnyTransform withInfo(ColumnCastTransform("price", decimal(10, 2)));
    // Both are decimals, but one without precision and scale is not equal to Decimal(10,2).
    EXPECT_NE(withInfo, AnyTransform(ColumnCastTransform("price", CastableType(CastableTypeId::Decimal))));
    EXPECT_NE(withInfo, AnyTransform(ColumnCastTransform("cost", decimal(10, 2))));
    EXPECT_EQ(withInfo, AnyTransform(ColumnCastTransform("price", decimal(10, 2))));
}

TEST(ColumnCastTransform, RenamingTheColumnKeepsTheTargetTypeAndId)
{
    const AnyTransform step(ColumnCastTransform("price", decimal(10, 2)));
    const AnyTransform renamed = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(renamed.id(), step.id());
    // Stops the test before the pointer is dereferenced on the next line.
    ASSERT_NE(renamed.as<ColumnCastTransform>(), nullptr);
    EXPECT_EQ(*renamed.as<ColumnCastTransform>(), ColumnCastTransform("cost", decimal(10, 2)));

    // Column names match by exact letter case, so renaming "Price" leaves a step on "price" alone.
    const AnyTransform untouched = step.replacingColumnReferences("Price", "cost");
    EXPECT_EQ(untouched, step);
    EXPECT_EQ(untouched.id(), step.id());
}
