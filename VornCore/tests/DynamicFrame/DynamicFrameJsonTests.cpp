/*
 * Checks the JSON record of a dynamic frame in both directions. One builder makes a frame with its
 * settings filled in, which goes out through toJson and back through fromJson; the other gives a
 * valid literal record that the tests alter before decoding. A record holds the base frame's id
 * but neither the base nor the resolver, so a decoded frame comes back unresolved.
 */
#include "DynamicFrameTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Gives each setting a value that differs from its default, so that one lost on the way through
// JSON shows up in the comparison. The query refers to the base by its id.
DynamicFramePtr shapedFrame()
{
    auto frame = DynamicFrame::make(Uuid::random(), "Revenue", localFrame("/data/sales.csv", "Sales"));
    frame->setQuery("SELECT * FROM " + reference(frame->baseFrameId()) + " WHERE price > 0");
    frame->setGroupingColumns({"region"});
    // Two aggregations over the same column, so the column name alone does not tell the entries
    // apart.
    frame->setGroupingAggregates({{"price", AggregationType::Sum}, {"price", AggregationType::Count}});
    // The second operand is an absent value, which must keep its place in the list beside "EU".
    frame->setFilterRules({FilterRule{"region", ComparisonOperator::IS_NOT_IN, {AnyDatabaseValue("EU"), std::nullopt}}});
    frame->setSortDescriptors({{"price-Sum", SortOrder::reverse}});
    frame->setLimit(250);
    return frame;
}

// A valid record to damage key by key.
Json validRecord()
{
    // Parsed anew on each call, so damage done to one record does not reach the next.
    return json::parse(R"({
        "id": "0F8FAD5B-D9CB-469F-A165-70867728950E",
        "name": "Revenue",
        "baseFrameId": "7C9E6679-7425-40DE-944B-E07FC1F90AE7",
        "query": "SELECT 1",
        "groupingColumns": ["region"],
        "groupingAggregates": [{"column": "price", "aggregation": "Sum"}],
        "filterRules": [],
        "sortDescriptors": [{"column": "region", "order": {"forward": {}}}],
        "limit": 10
    })");
}

} // namespace

TEST(DynamicFrameJson, WritesKeysInOrderAndLeavesOutAnAbsentQuery)
{
    const auto frame = DynamicFrame::make(Uuid::random(), "Plain", localFrame("/data/sales.csv", "Sales"));
    const Json plain = frame->toJson();
    // The order is compared too, not just the set of names. The query is missing from the list
    // because none was set.
    EXPECT_EQ(keysOf(plain), (std::vector<std::string>{"id", "name", "baseFrameId", "groupingColumns",
                                 "groupingAggregates", "filterRules", "sortDescriptors", "limit"}));
    EXPECT_EQ(plain["id"], frame->id().toString());
    EXPECT_EQ(plain["baseFrameId"], frame->baseFrameId().toString());
    EXPECT_EQ(plain["groupingColumns"], Json::array()) << "lists are written also when empty";
    EXPECT_EQ(plain["limit"], 50000);

    frame->setQuery("");
    // Index 3 is the place right after baseFrameId, where groupingColumns stood before the query
    // was set.
    EXPECT_EQ(keysOf(frame->toJson())[3], "query") << "a set query is written, even an empty one";
}

TEST(DynamicFrameJson, RoundTripsEverySettingAndComesBackUnresolved)
{
    const auto frame = shapedFrame();
    const Json json = frame->toJson();
    // The sort order is written as an object with one member named after the direction, holding an
    // empty object, and not as a plain string.
    EXPECT_EQ(json["sortDescriptors"][0]["order"], Json::parse(R"({"reverse":{}})"));

    // Goes through text instead of handing over the Json value, so writing and parsing are covered
    // as well.
    const auto decoded = DynamicFrame::fromJson(json::parse(json.dump()));
    EXPECT_EQ(decoded->id(), frame->id());
    EXPECT_EQ(decoded->name(), frame->name());
    EXPECT_EQ(decoded->baseFrameId(), frame->baseFrameId());
    EXPECT_EQ(decoded->query(), frame->query());
    EXPECT_EQ(decoded->groupingColumns(), frame->groupingColumns());
    EXPECT_EQ(decoded->groupingAggregates(), frame->groupingAggregates());
    EXPECT_EQ(decoded->filterRules(), frame->filterRules());
    EXPECT_EQ(decoded->sortDescriptors(), frame->sortDescriptors());
    EXPECT_EQ(decoded->limit(), 250);
    EXPECT_EQ(decoded->toJson(), json);

    EXPECT_FALSE(decoded->isBaseResolved());
    ASSERT_TRUE(decoded->baseFrame()) << "a placeholder keeps the base non-null";
    // The placeholder has an id of its own. Code that needs the recorded base must ask
    // baseFrameId(), not baseFrame()->id(), until the base is resolved.
    EXPECT_NE(decoded->baseFrame()->id(), frame->baseFrameId());
    // The resolver is not part of the record and has to be set again after decoding.
    EXPECT_FALSE(decoded->frameResolver());
}

TEST(DynamicFrameJson, ReadsIdsInEitherCaseAndAnAbsentOrNullQueryAsNone)
{
    Json record = validRecord();
    // The same id as in the valid record, in lower case; it is read and written back in upper
    // case. The unknown member added below is ignored.
    record["baseFrameId"] = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    record["comment"] = "ignored";
    EXPECT_EQ(DynamicFrame::fromJson(record)->baseFrameId().toString(), "7C9E6679-7425-40DE-944B-E07FC1F90AE7");

    record.erase("query");
    EXPECT_FALSE(DynamicFrame::fromJson(record)->query().has_value());
    record["query"] = nullptr;
    EXPECT_FALSE(DynamicFrame::fromJson(record)->query().has_value());
}

TEST(DynamicFrameJson, RefusesRecordsWithMissingOrMistypedMembers)
{
    struct Case {
        std::string label;
        std::function<void(Json&)> damage;
        DecodingError::Kind kind;
    };
    // The expected kind follows the damage: a missing member gives keyNotFound, a wrong JSON type
    // gives typeMismatch, and a value of the right type that cannot be used gives dataCorrupted.
    // The two limits lie one step outside the 32-bit range, whose ends are 2147483647 and
    // -2147483648. No case removes the query, which may be absent.
    const std::vector<Case> cases = {
        {"no id", [](Json& r) { r.erase("id"); }, DecodingError::Kind::keyNotFound},
        {"no name", [](Json& r) { r.erase("name"); }, DecodingError::Kind::keyNotFound},
        {"no base id", [](Json& r) { r.erase("baseFrameId"); }, DecodingError::Kind::keyNotFound},
        {"no grouping columns", [](Json& r) { r.erase("groupingColumns"); }, DecodingError::Kind::keyNotFound},
        {"no aggregates", [](Json& r) { r.erase("groupingAggregates"); }, DecodingError::Kind::keyNotFound},
        {"no filter rules", [](Json& r) { r.erase("filterRules"); }, DecodingError::Kind::keyNotFound},
        {"no sort keys", [](Json& r) { r.erase("sortDescriptors"); }, DecodingError::Kind::keyNotFound},
        {"no limit", [](Json& r) { r.erase("limit"); }, DecodingError::Kind::keyNotFound},
        {"bad base id", [](Json& r) { r["baseFrameId"] = "not-a-uuid"; }, DecodingError::Kind::dataCorrupted},
        {"query not text", [](Json& r) { r["query"] = 3; }, DecodingError::Kind::typeMismatch},
        {"column not text", [](Json& r) { r["groupingColumns"] = Json::array({1}); }, DecodingError::Kind::typeMismatch},
        {"limit as text", [](Json& r) { r["limit"] = "10"; }, DecodingError::Kind::typeMismatch},
        {"limit too large", [](Json& r) { r["limit"] = 2147483648LL; }, DecodingError::Kind::dataCorrupted},
        {"limit too small", [](Json& r) { r["limit"] = -2147483649LL; }, DecodingError::Kind::dataCorrupted},
        {"not an object", [](Json& r) { r = Json::array(); }, DecodingError::Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh record per case, so that one fault at a time is tested.
        Json record = validRecord();
        c.damage(record);
        try {
            (void)DynamicFrame::fromJson(record);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
        }
    }
    Json edge = validRecord();
    // The lowest 32-bit value is still accepted; one less is refused in the cases above.
    edge["limit"] = -2147483648LL;
    EXPECT_EQ(DynamicFrame::fromJson(edge)->limit(), INT32_MIN);
}
