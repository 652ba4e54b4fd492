// The step envelope over every kind: identity, JSON, equality and column renames.

#include "VornCore/Transforms/AnyTransform.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Transforms/CapitalizeTransform.h"
#include "VornCore/Transforms/ColumnCastTransform.h"
#include "VornCore/Transforms/ColumnOrderTransform.h"
#include "VornCore/Transforms/CustomColumnTransform.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/DropDuplicatesTransform.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/GroupByTransform.h"
#include "VornCore/Transforms/KeepColumnsTransform.h"
#include "VornCore/Transforms/LowercaseTransform.h"
#include "VornCore/Transforms/MergeValuesTransform.h"
#include "VornCore/Transforms/NullifyTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/ReorderColumnsTransform.h"
#include "VornCore/Transforms/ReplaceValuesTransform.h"
#include "VornCore/Transforms/SortTransform.h"
#include "VornCore/Transforms/TrimTransform.h"
#include "VornCore/Transforms/UppercaseTransform.h"

#include <gtest/gtest.h>

#include <set>

using namespace vorn;

namespace {

// The operand is built as int8_t so that a rule read back from JSON text compares equal to this
// one. The column sits inside the rule, which gives a rename a second place to reach in steps that
// carry filter rules.
FilterRule rule(const std::string& column)
{
    // A small whole number reads back from JSON as the narrowest kind, int8.
    return FilterRule{column, ComparisonOperator::GREATER_THAN, {AnyDatabaseValue(int8_t(3))}};
}

// One step of every kind, each referring to the column `column` (and some to
// "qty"). The same call with another name gives each step as it reads after
// that column is renamed: values, titles and other columns stay.
std::vector<AnyTransform> oneOfEachKind(const std::string& column = "price")
{
    // These are cell values, not column names. They do not depend on the argument, so the lists
    // for "price" and "cost" hold the same values and a rename that touched them would show up as
    // a difference.
    const AnyDatabaseValue a(std::string("a"));
    const AnyDatabaseValue b(std::string("b"));
    // The order must not depend on the argument, because the rename test pairs two of these lists
    // by index. A kind added to allTransformTypes needs an entry here too, or the count at the end
    // of the round trip test fails.
    return {
        AnyTransform(CapitalizeTransform(column, {"x"}, {rule(column)})),
        AnyTransform(LowercaseTransform(column, {})),
        AnyTransform(UppercaseTransform(column, {}, {rule("qty")})),
        AnyTransform(TrimTransform(column, {"y"})),
        AnyTransform(NullifyTransform(column, {a}, {rule(column)})),
        AnyTransform(RenameColumnTransform(column, "amount")),
        AnyTransform(ColumnCastTransform(column, CastableType::Double())),
        AnyTransform(ColumnOrderTransform({"qty", column})),
        AnyTransform(DeleteColumnsTransform({column})),
        AnyTransform(ReorderColumnsTransform({column, "qty"})),
        AnyTransform(KeepColumnsTransform({column})),
        AnyTransform(MergeValuesTransform(column, {a, b}, a, {rule(column)})),
        AnyTransform(ReplaceValuesTransform(column, {ReplaceValuesMap(a, std::nullopt)}, {rule(column)})),
        AnyTransform(GroupByTransform({column}, {GroupByAggregateItem(column, AggregationType::Sum)}, {DateGroupGranularity::none})),
        AnyTransform(SortTransform({FrameSortDescriptor(column, SortOrder::reverse)})),
        AnyTransform(FilterTransform({rule(column)})),
        AnyTransform(CustomColumnTransform("\"" + column + "\" * 2", "double", CastableType::Double(), {column}, column)),
        AnyTransform(DropDuplicatesTransform({column}, DropDuplicatesKeepOption::ANY)),
    };
}

} // namespace

// Wraps one step of each kind, writes it to text, reads it back and compares the two from several
// sides.
TEST(AnyTransform, EveryKindRoundTripsThroughTheEnvelope)
{
    const auto steps = oneOfEachKind();
    // A set counts a repeated kind once, so its size reaches that of allTransformTypes only when
    // the samples leave no kind out.
    std::set<TransformType> kinds;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(rawValue(step.transformType())));
        kinds.insert(step.transformType());
        const Json json = step.toJson();
        std::vector<std::string> keys;
        // Keys are gathered in iteration order to pin the written order as well as the names. A
        // JSON type that sorted its keys would give base, id, type and fail here.
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.push_back(it.key());
        EXPECT_EQ(keys, (std::vector<std::string>{"id", "type", "base"}));
        EXPECT_EQ(json["base"].begin().key(), "transformType");

        // Going through dump and parse drops the C++ number types, as a saved file would;
        // comparing against the in-memory object alone would not test that. The name before :: is
        // looked up among namespaces and types only, so the local variable json does not hide the
        // one used here.
        const AnyTransform decoded = AnyTransform::fromJson(json::parse(json.dump()));
        // The id needs its own check because == on steps leaves it out.
        EXPECT_EQ(decoded.id(), step.id());
        EXPECT_EQ(decoded.transformType(), step.transformType());
        EXPECT_EQ(decoded, step);
        EXPECT_EQ(decoded.title(), step.title());
        EXPECT_EQ(decoded.description(), step.description());
        // Writing the decoded step again must give the same document, id included.
        EXPECT_EQ(decoded.toJson(), json);
    }
    EXPECT_EQ(kinds.size(), allTransformTypes.size());
}

// Two steps wrapped separately get different ids yet compare equal when kind and settings agree.
// Code that needs to know whether it holds the same step must compare id(), not use ==.
TEST(AnyTransform, EqualityIgnoresIdsAndNeverMatchesAnotherKind)
{
    const AnyTransform a(TrimTransform("name", {}));
    const AnyTransform b(TrimTransform("name", {}));
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a, b);
    // Column and value subset are the same as in a, so only the kind can make this unequal.
    EXPECT_FALSE(a == AnyTransform(UppercaseTransform("name", {})));
    EXPECT_FALSE(a == AnyTransform(TrimTransform("other", {})));
}

// The two reads start from identical JSON, so differing ids show that a missing id is generated on
// each read and not derived from the settings. Reading such a file twice therefore gives equal
// steps with different identities.
TEST(AnyTransform, MissingOrNullIdGetsAFreshOneEachTime)
{
    Json json = AnyTransform(TrimTransform("name", {})).toJson();
    json.erase("id");
    const auto first = AnyTransform::fromJson(json);
    const auto second = AnyTransform::fromJson(json);
    EXPECT_NE(first.id(), second.id());
    // A null id is accepted, unlike a text that is not a UUID, which makes the read throw.
    json["id"] = nullptr;
    EXPECT_NO_THROW(AnyTransform::fromJson(json));
}

// Starts from a valid trim step and breaks one thing per case, so the DecodingError can be traced
// to that one change.
TEST(AnyTransform, RejectsBadEnvelopes)
{
    const Json trim = AnyTransform(TrimTransform("name", {})).toJson();
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // In "base of another kind" the type becomes sort while the settings are still those of a trim
    // step. The differing tag alone would be tolerated, as the next test shows; the read fails
    // because the rest of the settings does not fit a sort step.
    const std::vector<Case> cases = {
        {"type in another letter case", [](Json& j) { j["type"] = "Trim"; }},
        {"type naming no kind", [](Json& j) { j["type"] = "explode"; }},
        {"missing type", [](Json& j) { j.erase("type"); }},
        {"missing base", [](Json& j) { j.erase("base"); }},
        {"base of another kind", [](Json& j) { j["type"] = "sort"; }},
        {"id not a UUID", [](Json& j) { j["id"] = "x"; }},
        {"base not an object", [](Json& j) { j["base"] = Json::array(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps one edit from carrying over into the next.
        Json spoiled = trim;
        c.spoil(spoiled);
        EXPECT_THROW(AnyTransform::fromJson(spoiled), DecodingError);
    }
}

// A file this application did not write may tag a step's settings with
// another kind than its envelope's "type". The envelope's kind holds, so the
// step (and its frame) loads, and is written back in a form that reads again.
TEST(AnyTransform, SettingsTaggedWithAnotherKindReadAsTheEnvelopesKind)
{
    for (const AnyTransform& step : oneOfEachKind()) {
        const std::string kind(rawValue(step.transformType()));
        SCOPED_TRACE(kind);
        Json json = step.toJson();
        // Picks a tag that is sure to differ from the step's own: a sort step gets "trim", and any
        // other kind gets "sort". The remaining settings stay valid for the envelope's kind.
        json["base"]["transformType"] = kind == "sort" ? "trim" : "sort";
        const AnyTransform read = AnyTransform::fromJson(json);
        EXPECT_EQ(read.transformType(), step.transformType());
        EXPECT_EQ(read, step);
        EXPECT_EQ(read.id(), step.id());
        const Json written = read.toJson();
        EXPECT_EQ(written["type"], kind);
        // The foreign tag does not survive a write: a trim step read with the tag "sort" is
        // written with "trim" in both places.
        EXPECT_EQ(written["base"]["transformType"], kind);
        EXPECT_EQ(AnyTransform::fromJson(written), step);
    }
}

// The receiver supplies kind and settings, the argument only its id, and the two may be of
// different kinds. This lets an edited step take the place of an older one under the same
// identity.
TEST(AnyTransform, PreservingIdTakesTheOtherStepsIdentity)
{
    const AnyTransform a(TrimTransform("a", {}));
    const AnyTransform b(UppercaseTransform("b", {}));
    const AnyTransform result = a.preservingID(b);
    EXPECT_EQ(result.id(), b.id());
    // Still equal to a although the id is now b's, since == does not look at ids.
    EXPECT_EQ(result, a);
    EXPECT_EQ(result.transformType(), TransformType::trim);
}

// The expected result is the same sample list built for the new name, so a reference missed in any
// field makes that entry unequal. The separately built samples have other ids, which == ignores.
TEST(AnyTransform, RenamingAColumnRewritesEveryReferenceAndKeepsTheId)
{
    const std::vector<AnyTransform> steps = oneOfEachKind("price");
    const std::vector<AnyTransform> expected = oneOfEachKind("cost");
    // An assertion that stops the test, because the loop indexes both lists with one counter.
    ASSERT_EQ(steps.size(), expected.size());
    for (size_t index = 0; index < steps.size(); ++index) {
        const AnyTransform& step = steps[index];
        SCOPED_TRACE(std::string(rawValue(step.transformType())));
        const AnyTransform renamed = step.replacingColumnReferences("price", "cost");
        EXPECT_EQ(renamed.id(), step.id());
        EXPECT_EQ(renamed.transformType(), step.transformType());
        EXPECT_EQ(renamed, expected[index]) << renamed.toJson().dump();
        // Renaming a column that nothing references changes nothing.
        EXPECT_EQ(step.replacingColumnReferences("absent", "x"), step);
    }
}

// Settles the cases where a text equals the column's name without being a reference to it.
TEST(AnyTransform, RenameRulesFollowWhatEachFieldMeans)
{
    // The old name refers to an existing column and follows the rename. The new name is what this
    // step creates, so it stays, even when it happens to be "price" as in the second step.
    const auto rename = AnyTransform(RenameColumnTransform("price", "amount")).replacingColumnReferences("price", "cost");
    EXPECT_EQ(rename.as<RenameColumnTransform>()->oldName, "cost");
    EXPECT_EQ(rename.as<RenameColumnTransform>()->newName, "amount");
    const auto untouched = AnyTransform(RenameColumnTransform("x", "price")).replacingColumnReferences("price", "cost");
    EXPECT_EQ(untouched.as<RenameColumnTransform>()->newName, "price");

    // Only the whole quoted name matches: "price" becomes "cost", while "price_eur" and the
    // unquoted price are left as they are.
    const auto custom = AnyTransform(CustomColumnTransform("\"price\" + \"price_eur\" + price", "total", CastableType::Double(), {"price"}))
                            .replacingColumnReferences("price", "cost");
    EXPECT_EQ(custom.as<CustomColumnTransform>()->expression, "\"cost\" + \"price_eur\" + price");

    // With no grouping columns and no date granularities, the aggregate's own column is the only
    // reference left to rewrite.
    const auto group = AnyTransform(GroupByTransform({}, {GroupByAggregateItem("price", AggregationType::Sum)}, {}))
                           .replacingColumnReferences("price", "cost");
    EXPECT_EQ(group.as<GroupByTransform>()->groupingAggregates[0].column, "cost");
    EXPECT_EQ(group.as<GroupByTransform>()->groupingAggregates[0].aggregation, AggregationType::Sum);

    // "price" appears here both as a cell value and as a rule's column; only the rule changes.
    const auto trim = AnyTransform(TrimTransform("x", {"price"}, {rule("price")})).replacingColumnReferences("price", "cost");
    EXPECT_EQ(trim.as<TrimTransform>()->valueSubset, (std::vector<std::string>{"price"})) << "values are not columns";
    EXPECT_EQ(trim.as<TrimTransform>()->filterRules[0].column, "cost");
}

// Asking for the wrong kind gives a null pointer and does not throw, so callers that are not sure
// of the kind must test the result before using it.
TEST(AnyTransform, AsGivesTheKindOrNothing)
{
    const AnyTransform step(SortTransform({}));
    EXPECT_NE(step.as<SortTransform>(), nullptr);
    EXPECT_EQ(step.as<TrimTransform>(), nullptr);
}

TEST(TransformType, RawValuesAreExactAndCaseSensitive)
{
    // Two kinds sharing one text would fail here, since the text could lead back to only one of
    // them.
    for (auto type : allTransformTypes)
        EXPECT_EQ(transformTypeFromRawValue(rawValue(type)), type);
    EXPECT_EQ(rawValue(TransformType::groupBy), "groupBy");
    EXPECT_EQ(transformTypeFromRawValue("GroupBy"), std::nullopt);
    EXPECT_EQ(transformTypeFromRawValue(""), std::nullopt);
    // A text that names no kind gives nullopt, but JSON that is not text at all throws.
    EXPECT_THROW(transformTypeFromJson(Json(3)), DecodingError);
}
