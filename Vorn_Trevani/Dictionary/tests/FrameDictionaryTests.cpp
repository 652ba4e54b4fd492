// A frame's dictionary as its readers see it: the frame entry and the column
// entries along the parent chain, and the entries of a stored record.

#include "VornTrevani/Dictionary/FrameDictionary.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

DescriptionEntry column(const std::string& name, std::optional<std::string> description)
{
    return {DescriptionEntryType::column(name), std::move(description)};
}

DescriptionEntry frame(std::optional<std::string> description) { return {DescriptionEntryType::frame(), std::move(description)}; }

} // namespace

TEST(FrameDictionary, LookupsWalkTheChainNearestFirst)
{
    auto grandparent = std::make_shared<FrameDictionary>();
    grandparent->entries = {frame("old frame"), column("a", "from far"), column("b", "b far")};
    auto parent = std::make_shared<FrameDictionary>();
    parent->entries = {column("a", "from parent"), column("c", "c parent")};
    parent->parent = grandparent;
    FrameDictionary own;
    own.entries = {column("c", std::nullopt), column("d", "first"), column("d", "second")};
    own.parent = parent;

    std::map<std::string, DescriptionEntry> byColumn;
    own.collectColumnEntries(byColumn);
    ASSERT_EQ(byColumn.size(), 4u);
    EXPECT_EQ(byColumn.at("a").description, "from parent");
    EXPECT_EQ(byColumn.at("b").description, "b far");
    EXPECT_EQ(byColumn.at("c").description, std::nullopt);
    EXPECT_EQ(byColumn.at("d").description, "second");

    ASSERT_NE(own.frameEntry(), nullptr);
    EXPECT_EQ(own.frameEntry()->description, "old frame");

    // A parent that is gone ends the chain.
    grandparent.reset();
    EXPECT_EQ(own.frameEntry(), nullptr);
}

TEST(FrameDictionary, AStoredRecordGivesItsEntriesAndNoParent)
{
    const Json record = Json::parse(R"({"entries":[
        {"type":{"frame":{}},"description":"Orders","origin":{"source":{}},"source":"user"},
        {"type":{"column":{"name":"total"}},"origin":{"source":{}}},
        {"type":{"column":{"name":"day"},"other":1},"description":"When","origin":{"source":{}},"source":"llm"}],
        "parent":{"entries":[]}})");
    const auto dictionary = FrameDictionary::fromStoredRecord(record);
    ASSERT_EQ(dictionary->entries.size(), 3u);
    EXPECT_TRUE(dictionary->entries[0].type.isFrame());
    EXPECT_EQ(dictionary->entries[0].description, "Orders");
    EXPECT_EQ(dictionary->entries[1].type, DescriptionEntryType::column("total"));
    EXPECT_EQ(dictionary->entries[1].description, std::nullopt);
    EXPECT_EQ(dictionary->entries[2].type.columnName(), "day");
    EXPECT_TRUE(dictionary->parent.expired());

    for (const char* bad : {R"({})", R"({"entries":[{"type":{}}]})", R"({"entries":[{"type":{"frame":{},"column":{"name":"x"}}}]})",
             R"({"entries":[{"type":{"column":{}}}]})", R"({"entries":[{"type":{"frame":{}},"description":3}]})"}) {
        EXPECT_THROW((void)FrameDictionary::fromStoredRecord(Json::parse(bad)), DecodingError) << bad;
    }
}
