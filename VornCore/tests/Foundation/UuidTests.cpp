/*
 * Checks that UUID text is read in either case and written in upper case, that malformed text is
 * refused, and that random ids differ from one another.
 */
#include "VornCore/Foundation/Uuid.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

#include <set>

using namespace vorn;

TEST(Uuid, PrintsCanonicalUpperCaseAndReadsEitherCase)
{
    const auto uuid = Uuid::fromString("0f8fad5b-d9cb-469f-a165-70867728950e");
    ASSERT_TRUE(uuid);
    EXPECT_EQ(uuid->toString(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(Uuid::fromString(uuid->toString()), uuid);
    EXPECT_EQ(toJson(*uuid), Json("0F8FAD5B-D9CB-469F-A165-70867728950E"));
}

TEST(Uuid, RejectsMalformedText)
{
    // The third sample lacks a hyphen but has an extra digit, so its length of 36 is right and
    // only the layout is wrong.
    for (const char* text : {"", "0F8FAD5B-D9CB-469F-A165-70867728950", "0F8FAD5BD9CB-469F-A165-70867728950EE",
             "0F8FAD5B-D9CB-469F-A165-70867728950G", "{0F8FAD5B-D9CB-469F-A165-70867728950E}"})
        EXPECT_FALSE(Uuid::fromString(text)) << text;
    EXPECT_THROW(uuidFromJson(Json("nope")), DecodingError);
    EXPECT_THROW(uuidFromJson(Json(5)), DecodingError);
}

TEST(Uuid, RandomIdsAreVersion4AndDistinct)
{
    std::set<Uuid> seen;
    for (int i = 0; i < 1000; ++i) {
        const Uuid uuid = Uuid::random();
        // Eight digits, a hyphen, four digits and a hyphen come first, so index 14 is the version
        // digit.
        EXPECT_EQ(uuid.toString()[14], '4');
        EXPECT_TRUE(seen.insert(uuid).second);
    }
}
