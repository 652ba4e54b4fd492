// The S3 model: regions, descriptions, equality and the JSON forms.

#include "VornFileProvider/S3Model.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace vorn::fp;

namespace {

// Exact matching is the rule: other capitals, a trailing blank, a code outside the list and the
// empty text each read as none, and it is regionOrDefault that turns none into us-east-1.
TEST(Regions, ParseExactCodesAndFallBackToUsEast1)
{
    EXPECT_EQ(parseRegion("us-east-1"), AWSRegion::usEast1);
    EXPECT_EQ(parseRegion("mx-central-1"), AWSRegion::mxCentral1);
    for (const char* code : {"US-EAST-1", "us-east-1 ", "us-gov-west-1", ""})
        EXPECT_EQ(parseRegion(code), std::nullopt) << code;
    EXPECT_EQ(regionOrDefault("us-gov-west-1"), AWSRegion::usEast1);
    EXPECT_EQ(allRegions().size(), 34u);
    EXPECT_EQ(allRegions().front(), AWSRegion::usEast1);
    // Each region's code must read back as that same region, so two regions sharing a code, or one
    // the parser does not know, fail here.
    for (const AWSRegion region : allRegions())
        EXPECT_EQ(parseRegion(regionCode(region)), region);
}

TEST(S3Values, DescriptionsNameTheCaseOfTheRegionAndTheKind)
{
    Bucket bucket;
    bucket.name = "logs";
    // The description shows the enumerator, euWest1, where the JSON form writes a code with dashes
    // such as ap-southeast-7.
    bucket.region = AWSRegion::euWest1;
    EXPECT_EQ(bucket.description(), "Bucket(name: logs, region: euWest1)");
    S3Object folder;
    folder.bucket = "b";
    folder.key = "a/";
    folder.type = S3ObjectType::folder;
    EXPECT_EQ(folder.description(), "S3Object(bucket: b, key: a/, type: folder)");
}

TEST(S3Values, ObjectsAreEqualByBucketAndKeyBucketsByEveryField)
{
    S3Object a;
    a.bucket = "b";
    a.key = "k";
    S3Object b = a;
    // Size and ETag now differ, yet the objects stay equal: equality says that two values mean the
    // same key in the same bucket, not that the contents match.
    b.size = 3;
    b.eTag = "\"x\"";
    EXPECT_EQ(a, b);
    b.bucket = "c";
    EXPECT_NE(a, b);
    Bucket one;
    one.name = "n";
    Bucket two = one;
    EXPECT_EQ(one, two);
    two.arn = "arn:aws:s3:::n";
    EXPECT_NE(one, two);
}

TEST(S3Values, JsonLeavesAbsentOptionalsOutAndReadsThemBackAbsent)
{
    S3Object object;
    object.accountId = 7;
    object.region = AWSRegion::apSoutheast7;
    object.bucket = "b";
    object.key = "k";
    object.name = "k";
    const nlohmann::ordered_json json = toJson(object);
    // Comparing the whole text pins the order of the members as well as their values, and shows
    // that the unset eTag and size are left out rather than written as null.
    EXPECT_EQ(json.dump(), R"({"accountId":7,"region":"ap-southeast-7","bucket":"b","key":"k","type":"file","name":"k"})");
    // The text is parsed into the plain json type, which sorts its members by name, so reading
    // must not depend on the order they were written in.
    const S3Object back = objectFromJson(nlohmann::json::parse(json.dump()));
    EXPECT_EQ(back.eTag, std::nullopt);
    EXPECT_EQ(back.size, std::nullopt);
    EXPECT_EQ(back.region, AWSRegion::apSoutheast7);

    Bucket bucket;
    bucket.accountId = 1;
    bucket.name = "n";
    // The 123 ms past the full second make the round trip cover fractions of a second too.
    bucket.creationDate = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, QTimeZone::utc());
    EXPECT_EQ(bucketFromJson(nlohmann::json::parse(toJson(bucket).dump())), bucket);
}

TEST(S3Values, JsonWithAMissingMemberOrAnUnknownRegionDoesNotRead)
{
    // In turn: no region at all, a region code nobody knows, and an account id given as text
    // instead of a number.
    for (const char* text : {R"({"accountId":1,"name":"n","isPublic":false})",
             R"({"accountId":1,"name":"n","region":"mars-1","isPublic":false})",
             R"({"accountId":"1","name":"n","region":"us-east-1","isPublic":false})"})
        EXPECT_THROW((void)bucketFromJson(nlohmann::json::parse(text)), std::invalid_argument) << text;
    EXPECT_THROW((void)objectFromJson(nlohmann::json::parse(
                     R"({"accountId":1,"region":"us-east-1","bucket":"b","key":"k","type":"link","name":"k"})")),
        std::invalid_argument);
}

TEST(S3Values, ServiceTimesReadInBothFormsS3Uses)
{
    // Both texts mean the same instant, 1,704,067,200 seconds after the epoch, so both forms must
    // give the same milliseconds.
    EXPECT_EQ(parseServiceTime("2024-01-01T00:00:00.000Z")->toMSecsSinceEpoch(), 1'704'067'200'000);
    EXPECT_EQ(parseServiceTime("Mon, 01 Jan 2024 00:00:00 GMT")->toMSecsSinceEpoch(), 1'704'067'200'000);
    EXPECT_EQ(parseServiceTime(""), std::nullopt);
    EXPECT_EQ(parseServiceTime("yesterday"), std::nullopt);
}

} // namespace
