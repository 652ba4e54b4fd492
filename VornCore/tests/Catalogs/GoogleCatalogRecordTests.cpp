// The Google records the Google account stores as JSON (projects and
// buckets), their equality and hashing, and the BigQuery table ids.

#include "VornCore/Catalogs/GoogleCatalog.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

using namespace vorn;

namespace {

using Type = GoogleCloudStorageBucketLocationType;

TEST(GoogleProjectJson, WritesItsThreeKeysInOrderAndNeedsThemAll)
{
    const GoogleProject project{"Alpha", "alpha-1", 1001};
    EXPECT_EQ(project.toJson().dump(), R"({"name":"Alpha","projectId":"alpha-1","projectNumber":1001})");
    const GoogleProject read = GoogleProject::fromJson(project.toJson());
    EXPECT_EQ(read.projectId, "alpha-1");
    EXPECT_EQ(read.id(), "alpha-1");
    EXPECT_EQ(read.projectNumber, 1001);
    EXPECT_THROW((void)GoogleProject::fromJson(json::parse(R"({"name":"A","projectId":"a"})")), DecodingError);
    EXPECT_THROW((void)GoogleProject::fromJson(json::parse(R"({"name":"A","projectId":"a","projectNumber":"1"})")),
        DecodingError);
}

TEST(GoogleBucketJson, RoundTripsEveryLocationType)
{
    for (const Type type : {Type::region, Type::dualRegion, Type::multiRegion}) {
        const GoogleCloudStorageBucket bucket{"data", {"EUR4", type}};
        EXPECT_EQ(GoogleCloudStorageBucket::fromJson(json::parse(bucket.toJson().dump())), bucket);
    }
    EXPECT_EQ((GoogleCloudStorageBucket{"data", {"EUR4", Type::dualRegion}}).toJson().dump(),
        R"({"name":"data","location":{"region":"EUR4","locationType":{"dualRegion":{}}}})");
}

struct LocationTypeCase {
    const char* name;
    const char* json;
};

class BucketLocationTypeRefusal : public ::testing::TestWithParam<LocationTypeCase> {};

TEST_P(BucketLocationTypeRefusal, NeedsExactlyOneKnownKey)
{
    try {
        (void)bucketLocationTypeFromJson(json::parse(GetParam().json));
        FAIL() << "read";
    } catch (const DecodingError& error) {
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
    }
}

INSTANTIATE_TEST_SUITE_P(Objects, BucketLocationTypeRefusal,
    ::testing::Values(LocationTypeCase{"TwoKeys", R"({"region":{},"multiRegion":{}})"},
        LocationTypeCase{"NoKey", "{}"}, LocationTypeCase{"OnlyUnknownKeys", R"({"somewhere":{}})"}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(GoogleBucket, EqualityHashingAndUrl)
{
    const GoogleCloudStorageBucket a{"data", {"US", Type::region}};
    const GoogleCloudStorageBucket b{"data", {"US", Type::multiRegion}};
    EXPECT_NE(a, b);
    EXPECT_NE(a.hash(), b.hash());
    EXPECT_EQ(a, (GoogleCloudStorageBucket{"data", {"US", Type::region}}));
    EXPECT_EQ(a.hash(), (GoogleCloudStorageBucket{"data", {"US", Type::region}}).hash());
    EXPECT_EQ(a.formattedUrl(), "gs://data");
}

TEST(BigQueryTableIds, JoinFieldsWithDashesUnescaped)
{
    EXPECT_EQ((BigQueryTable{"p-1", "sales", "orders", "EU"}).id(), "p-1-sales-orders-EU");
}

} // namespace
