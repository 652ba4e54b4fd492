/*
 * Checks the step that creates a column from an expression, together with the list of columns the
 * expression refers to and an optional column to place the new one after. The tests build on one
 * sample step and change a single thing at a time, so a failure points to one field. Renames get
 * the closest look, because they must edit names inside expression text as well as in the plain
 * fields.
 */
#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/CustomColumnTransform.h"

#include "Foundation/DecodingMessage.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Without an argument the step has no placement. An empty string is a placement that is set but
// empty, which is a different value from none.
CustomColumnTransform totalStep(std::optional<std::string> placedAfter = std::nullopt)
{
    return CustomColumnTransform(R"("price" * "quantity")", "total", CastableType::Double(), {"price", "quantity"},
        std::move(placedAfter));
}

std::string decodingError(const std::string& text)
{
    return vorn::testing::decodingMessageOf([&] { (void)CustomColumnTransform::fromJson(Json::parse(text)); }, "decoded");
}

} // namespace

TEST(CustomColumnTransform, TitleIsFixedAndDescriptionQuotesTheNameAndType)
{
    const AnyTransform step(totalStep());
    EXPECT_EQ(step.transformType(), TransformType::customColumn);
    EXPECT_EQ(step.title(), "Create Column");
    EXPECT_EQ(step.description(), R"(New column: "total" of type: Double)");

    // An empty name still shows its pair of quotes, and the placement "a" does not appear in the
    // description.
    const AnyTransform other(CustomColumnTransform("1", "", CastableType(CastableTypeId::Decimal,
        ExtraTypeInfo {.precision = 10, .scale = 2}), {}, "a"));
    EXPECT_EQ(other.title(), "Create Column");
    EXPECT_EQ(other.description(), R"(New column: "" of type: Decimal(10,2))");
}

TEST(CustomColumnTransform, JsonLeavesOutAnAbsentPlacementAndReadsNullAsAbsent)
{
    // An absent placement drops the key altogether and is not written as null.
    EXPECT_EQ(totalStep().toJson().dump(),
        R"({"transformType":"customColumn","expression":"\"price\" * \"quantity\"","name":"total",)"
        R"("outputType":{"id":"Double"},"referencedColumns":["price","quantity"]})");
    EXPECT_EQ(totalStep("price").toJson().dump(),
        R"({"transformType":"customColumn","expression":"\"price\" * \"quantity\"","name":"total",)"
        R"("outputType":{"id":"Double"},"referencedColumns":["price","quantity"],"placedAfterColumn":"price"})");

    // The empty placement is included to show that it comes back as an empty text and does not
    // turn into an absent one.
    for (const CustomColumnTransform& step : {totalStep(), totalStep("price"), totalStep("")}) {
        SCOPED_TRACE(step.toJson().dump());
        EXPECT_EQ(CustomColumnTransform::fromJson(json::parse(step.toJson().dump())), step);
    }

    Json withNull = totalStep().toJson();
    withNull["placedAfterColumn"] = nullptr;
    EXPECT_EQ(CustomColumnTransform::fromJson(withNull), totalStep());

    // An empty list is valid, as for an expression that uses no column, but the key itself must be
    // there.
    Json noColumns = totalStep().toJson();
    noColumns["referencedColumns"] = Json::array();
    EXPECT_TRUE(CustomColumnTransform::fromJson(noColumns).referencedColumns.empty());
}

TEST(CustomColumnTransform, JsonRejectsMissingOrMistypedKeys)
{
    // These are the required keys; placedAfterColumn is left out because a step may lack it.
    for (const char* key : {"transformType", "expression", "name", "outputType", "referencedColumns"}) {
        Json object = totalStep().toJson();
        object.erase(key);
        EXPECT_EQ(decodingError(object.dump()), "No value associated with key \"" + std::string(key) + "\".");
    }
    Json mistyped = totalStep().toJson();
    // One entry that is not text is enough to refuse the whole list.
    mistyped["referencedColumns"] = Json::array({"price", 3});
    EXPECT_NE(decodingError(mistyped.dump()), "decoded");
    // The object is rebuilt before each edit, otherwise the earlier mistake would still cause the
    // failure.
    mistyped = totalStep().toJson();
    mistyped["placedAfterColumn"] = 3;
    EXPECT_NE(decodingError(mistyped.dump()), "decoded");
    mistyped = totalStep().toJson();
    // Type ids are matched by letter case: "Double" is known, "double" is not.
    mistyped["outputType"] = Json::parse(R"({"id":"double"})");
    EXPECT_NE(decodingError(mistyped.dump()), "decoded");
}

TEST(CustomColumnTransform, EqualityComparesEveryFieldAndTheOrderOfReferences)
{
    const AnyTransform step(totalStep());
    EXPECT_EQ(step, AnyTransform(totalStep()));
    EXPECT_NE(step, AnyTransform(totalStep("price")));
    EXPECT_NE(AnyTransform(totalStep("a")), AnyTransform(totalStep("b")));

    // The copies below differ from the sample in one field each, so a field left out of the
    // comparison makes its own line fail. Here the same references in another order already count
    // as a difference.
    CustomColumnTransform reordered = totalStep();
    reordered.referencedColumns = {"quantity", "price"};
    EXPECT_NE(step, AnyTransform(reordered));

    CustomColumnTransform retyped = totalStep();
    retyped.outputType = CastableType::Float();
    EXPECT_NE(step, AnyTransform(retyped));

    CustomColumnTransform renamed = totalStep();
    renamed.name = "sum";
    EXPECT_NE(step, AnyTransform(renamed));

    CustomColumnTransform rewritten = totalStep();
    rewritten.expression = R"("quantity" * "price")";
    EXPECT_NE(step, AnyTransform(rewritten));
}

TEST(CustomColumnTransform, RenamingRewritesQuotedReferencesOnly)
{
    // Five operands cover the matching rule. The first and last are the quoted name and change;
    // "price_eur" is a longer name, the bare price has no quotes and "Price" differs in case, so
    // those three stay. The list repeats "price" to show that both entries are rewritten.
    const CustomColumnTransform original(R"("price" + "price_eur" + price + "Price" + "price")", "price",
        CastableType::Double(), {"price", "price_eur", "price"}, "price");
    const AnyTransform step(original);
    const AnyTransform renamed = step.replacingColumnReferences("price", "cost");
    EXPECT_EQ(renamed.id(), step.id());
    const auto* result = renamed.as<CustomColumnTransform>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->expression, R"("cost" + "price_eur" + price + "Price" + "cost")");
    EXPECT_EQ(result->referencedColumns, (std::vector<std::string> {"cost", "price_eur", "cost"}));
    EXPECT_EQ(result->placedAfterColumn, "cost");
    EXPECT_EQ(result->name, "price") << "the new column's own name is not a reference";
    EXPECT_EQ(result->outputType, CastableType::Double());

    const AnyTransform unplaced(totalStep());
    const AnyTransform unplacedRenamed = unplaced.replacingColumnReferences("price", "cost");
    const auto* kept = unplacedRenamed.as<CustomColumnTransform>();
    ASSERT_NE(kept, nullptr);
    // Renaming must not give a placement to a step that had none.
    EXPECT_EQ(kept->placedAfterColumn, std::nullopt);

    const AnyTransform unrelated = step.replacingColumnReferences("amount", "cost");
    EXPECT_EQ(unrelated, step);
    EXPECT_EQ(unrelated.id(), step.id());
}

TEST(CustomColumnTransform, RenamingToANameThatContainsTheOldOneDoesNotLoop)
{
    const AnyTransform step(CustomColumnTransform(R"("a" || "a")", "b", CastableType::String(), {"a"}));
    // The new name contains the quoted old one, so replacing "a" yields ""a"a", where "a" can be
    // found again. The search must go on after the inserted text; starting over inside it would
    // never end. Each of the two original references is replaced exactly once.
    const AnyTransform renamed = step.replacingColumnReferences("a", "\"a\"a");
    const auto* result = renamed.as<CustomColumnTransform>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->expression, R"(""a"a" || ""a"a")");
}
