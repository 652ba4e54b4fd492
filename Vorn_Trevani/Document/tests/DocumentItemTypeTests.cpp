/*
 * Checks how item types are stored as an object with one member, and how the registry of tab kinds
 * decides which names can be read. The registry is shared by the whole process and the tests do
 * not undo their registrations, so a name registered in one test stays known in those that run
 * later.
 */
#include "VornTrevani/Document/DocumentItemType.h"

#include "VornCore/Foundation/Json.h"
#include <gtest/gtest.h>

using namespace vorn;

TEST(DocumentItemType, EveryCaseRoundTripsThroughItsOneMemberForm)
{
    for (const TabKind& kind : registeredTabKinds()) {
        const DocumentItemType type = kind.type;
        SCOPED_TRACE(std::string(caseName(type)));
        Json stored = toJson(type);
        // Compares the exact text, so a change in the stored form fails even if reading it back
        // still works.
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
    // The second text holds a lower-case "frame", which matches no case; names are compared
    // exactly. None and several give the same error.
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

// A kind a feature registers reads, writes and answers what it shows like the
// document's own; its name cannot be taken again by a different kind.
TEST(DocumentItemType, AFeaturesKindReadsOnceRegisteredAndKeepsItsName)
{
    const Json stored = Json::parse(R"({"Notebook":{}})");
    // Holds as long as nothing registered this name earlier in the process.
    EXPECT_THROW((void)documentItemTypeFromJson(stored), DecodingError);

    ASSERT_TRUE(registerTabKind({DocumentItemType("Notebook"), DocumentItemFamily::frame, "note.text"}));
    const DocumentItemType read = documentItemTypeFromJson(stored);
    EXPECT_EQ(read, DocumentItemType("Notebook"));
    EXPECT_EQ(toJson(read).dump(), stored.dump());
    EXPECT_TRUE(isFrameKind(read));
    EXPECT_FALSE(isChartKind(read));
    EXPECT_EQ(findTabKind(read)->iconSymbol, "note.text");

    // Repeating an identical registration succeeds; the same name with another family is refused,
    // for a built-in kind too. The checks after it show that a refused call left the first entry
    // as it was.
    EXPECT_TRUE(registerTabKind({DocumentItemType("Notebook"), DocumentItemFamily::frame, "note.text"}));
    EXPECT_FALSE(registerTabKind({DocumentItemType("Notebook"), DocumentItemFamily::chart, "note.text"}));
    EXPECT_FALSE(registerTabKind({DocumentItemType::Folder, DocumentItemFamily::frame, {}}));
    EXPECT_TRUE(isFrameKind(read));
    EXPECT_EQ(findTabKind(DocumentItemType::Folder)->family, DocumentItemFamily::folder);
}

// A tab of a kind this program holds no page for is kept by its name (and
// saved as read); anything else a kind reader refuses, it refuses too.
TEST(DocumentItemType, ATabKeepsAKindNoFeatureRegistered)
{
    const DocumentItemType kept = tabKindFromJson(Json::parse(R"({"Whiteboard":{"pages":2}})"));
    EXPECT_EQ(kept.name(), "Whiteboard");
    // The name survives but the contents do not: "pages" is gone and an empty object is written.
    EXPECT_EQ(toJson(kept).dump(), R"({"Whiteboard":{}})");
    EXPECT_FALSE(findTabKind(kept));
    EXPECT_FALSE(isFrameKind(kept));
    EXPECT_FALSE(isChartKind(kept));
    // A known case wins over a stray member beside it.
    EXPECT_EQ(tabKindFromJson(Json::parse(R"({"Frame":{},"note":3})")), DocumentItemType::Frame);

    // Keeping an unknown name takes exactly one member with an object as its value. Two unknown
    // names are refused, since neither could be preferred.
    for (const char* text : {R"({})", R"({"Whiteboard":true})", R"({"Whiteboard":{},"Easel":{}})", R"({"Frame":true})",
             R"("Frame")", R"({"Frame":{},"Folder":{}})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)tabKindFromJson(Json::parse(text)), DecodingError);
    }
}
