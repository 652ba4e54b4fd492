#include "VornTrevani/Document/DocumentItemType.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

using namespace vorn;

TEST(DocumentItemType, EveryCaseRoundTripsThroughItsOneMemberForm)
{
    for (DocumentItemType type : allDocumentItemTypes) {
        SCOPED_TRACE(std::string(caseName(type)));
        Json stored = toJson(type);
        EXPECT_EQ(stored.dump(), "{\"" + std::string(caseName(type)) + "\":{}}");
        EXPECT_EQ(documentItemTypeFromJson(Json::parse(stored.dump())), type);
    }
}

TEST(DocumentItemType, ReadingIgnoresMembersThatNameNoCaseAndTheCaseContents)
{
    EXPECT_EQ(documentItemTypeFromJson(Json::parse(R"({"Folder":{"x":1}})")), DocumentItemType::Folder);
    EXPECT_EQ(documentItemTypeFromJson(Json::parse(R"({"Frame":{},"note":3})")), DocumentItemType::Frame);
}

TEST(DocumentItemType, ReadingRejectsZeroOrSeveralCasesAndNonObjects)
{
    for (const char* text : {R"({})", R"({"frame":{}})", R"({"Frame":{},"Folder":{}})"}) {
        SCOPED_TRACE(text);
        try {
            (void)documentItemTypeFromJson(Json::parse(text));
            FAIL() << "decoded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch);
            EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
        }
    }
    EXPECT_THROW((void)documentItemTypeFromJson(Json::parse(R"({"Frame":true})")), DecodingError);
    EXPECT_THROW((void)documentItemTypeFromJson(Json::parse(R"("Frame")")), DecodingError);
}
