// A frame's dictionary: its lookups along the parent chain, the one rule of
// its writers, the stored form read and written back, and what a frame
// still lacks.

#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Dictionary/FrameDictionary.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The origin stays at its default and the source is unset unless given, so a test that compares
// whole entries with this helper's result also checks that no other origin or author is left in
// them.
DescriptionEntry column(const std::string& name, std::optional<std::string> description,
    std::optional<DescriptionSource> source = std::nullopt)
{
    return {DescriptionEntryType::column(name), std::move(description), {}, source};
}

DescriptionEntry frame(std::optional<std::string> description)
{
    return {DescriptionEntryType::frame(), std::move(description), {}, std::nullopt};
}

// The type is the same for each column because the tests that use this schema compare column names
// only.
Schema schemaOf(std::initializer_list<const char*> names)
{
    Schema schema;
    for (const char* name : names)
        schema.columns.emplace_back(name, CastableType::String(), "VARCHAR");
    return schema;
}

} // namespace

TEST(FrameDictionary, LookupsWalkTheChainNearestFirst)
{
    // The shared pointers held by this test are what keep the chain alive: a dictionary refers to
    // its parent weakly, so each ancestor needs an owner elsewhere for as long as lookups should
    // reach it.
    auto grandparent = std::make_shared<FrameDictionary>();
    grandparent->entries = {frame("old frame"), column("a", "from far"), column("b", "b far")};
    auto parent = std::make_shared<FrameDictionary>();
    parent->entries = {column("a", "from parent"), column("c", "c parent")};
    parent->parent = grandparent;
    FrameDictionary own;
    // The own level holds the two awkward cases: a blank entry for a name the parent describes,
    // and one name entered twice.
    own.entries = {column("c", std::nullopt), column("d", "first"), column("d", "second")};
    own.parent = parent;

    ColumnEntries byColumn;
    own.collectColumnEntries(byColumn);
    // Seven column entries across the three levels fold into the four names a, b, c and d; the
    // grandparent's frame entry is not among them.
    ASSERT_EQ(byColumn.size(), 4u);
    EXPECT_EQ(byColumn.at("a").description, "from parent");
    EXPECT_EQ(byColumn.at("b").description, "b far");
    // The blank own entry hides "c parent": the nearest entry decides, and its missing text does
    // not send the search further up.
    EXPECT_EQ(byColumn.at("c").description, std::nullopt);
    EXPECT_EQ(byColumn.at("d").description, "second") << "collecting takes a name's last entry";
    EXPECT_EQ(own.entry("d")->description, "first") << "a lookup takes its first";
    EXPECT_EQ(own.entry("c")->description, std::nullopt) << "an own entry wins, blank or not";
    EXPECT_EQ(own.entry("b")->description, "b far");

    // Neither the own dictionary nor the parent has a frame entry, so this one is found two levels
    // up.
    ASSERT_NE(own.frameEntry(), nullptr);
    EXPECT_EQ(own.frameEntry()->description, "old frame");

    // A parent that is gone ends the chain.
    grandparent.reset();
    // The parent is still alive but has neither a frame entry nor "b", so both lookups now run off
    // the end of the chain and give null.
    EXPECT_EQ(own.frameEntry(), nullptr);
    EXPECT_EQ(own.entry("b"), nullptr);
}

TEST(FrameDictionary, NamesMatchWithTheirCaseAndWhateverTheirComposition)
{
    FrameDictionary dictionary;
    dictionary.entries = {column("price", "lower"), column("caf\u00e9", "composed")};
    EXPECT_EQ(dictionary.entry("Price"), nullptr);
    ASSERT_NE(dictionary.entry("cafe\u0301"), nullptr) << "the decomposed spelling names the same column";
    EXPECT_EQ(dictionary.entry("cafe\u0301")->description, "composed");

    dictionary.setDescription(DescriptionEntryType::column("cafe\u0301"), "replaced", DescriptionSource::user);
    // The count stays at two because the writer matches names as the lookup does; a plain byte
    // comparison would have appended a second entry for the same column.
    EXPECT_EQ(dictionary.entries.size(), 2u);
    EXPECT_EQ(dictionary.entries[1].description, "replaced");

    // A stored file may hold both spellings: they are one column, and the
    // later entry is the one collected.
    dictionary.entries.push_back(column("cafe\u0301", "decomposed"));
    ColumnEntries byColumn;
    dictionary.collectColumnEntries(byColumn);
    EXPECT_EQ(byColumn.size(), 2u);
    // Both spellings share one key, and the composed form finds it although the entry collected
    // last was written decomposed.
    ASSERT_EQ(byColumn.count("caf\u00e9"), 1u);
    EXPECT_EQ(byColumn.at("caf\u00e9").description, "decomposed");
}

TEST(FrameDictionary, SettingADescriptionReplacesTheFirstEntryInPlaceOrAppends)
{
    FrameDictionary dictionary;
    dictionary.entries = {frame("f"), column("a", "x")};
    // These give the old entry an origin and an author, so that the replacement below has
    // something to drop.
    dictionary.entries[1].origin = {DescriptionOrigin::Renamed{"old_a"}};
    dictionary.entries[1].source = DescriptionSource::llm;

    dictionary.setDescription(DescriptionEntryType::column("b"), "bee", DescriptionSource::user);
    ASSERT_EQ(dictionary.entries.size(), 3u);
    EXPECT_EQ(dictionary.entries[2], column("b", "bee", DescriptionSource::user));

    // Clearing a description keeps the entry, now without text, at its position; only
    // removeColumnEntries takes it out of the list.
    dictionary.setDescription(DescriptionEntryType::column("a"), std::nullopt, DescriptionSource::user);
    ASSERT_EQ(dictionary.entries.size(), 3u);
    EXPECT_EQ(dictionary.entries[1], column("a", std::nullopt, DescriptionSource::user))
        << "the former origin and author go with the old entry";

    dictionary.removeColumnEntries("a");
    ASSERT_EQ(dictionary.entries.size(), 2u);
    EXPECT_TRUE(dictionary.entries[0].type.isFrame());
    EXPECT_EQ(dictionary.entries[1].type, DescriptionEntryType::column("b"));
}

TEST(FrameDictionary, TheStoredFormReadsAndWritesBackUnchanged)
{
    // The entries cover the four origin cases and leave out description, source or both in places,
    // so a writer that put nulls for absent members would fail the comparison.
    const std::string stored = R"({"entries":[)"
                               R"({"type":{"frame":{}},"description":"Orders","origin":{"source":{}},"source":"user"},)"
                               R"({"type":{"column":{"name":"total"}},"origin":{"source":{}}},)"
                               R"({"type":{"column":{"name":"net"}},"description":"Net","origin":{"renamed":{"from":"n"}},"source":"llm"},)"
                               R"({"type":{"column":{"name":"sum"}},"description":"S","origin":{"computed":{"from":["a","b"]}}},)"
                               R"({"type":{"column":{"name":"avg"}},"description":"A","origin":{"aggregated":{}}}]})";
    const FrameDictionary dictionary = FrameDictionary::fromJson(Json::parse(stored));
    ASSERT_EQ(dictionary.entries.size(), 5u);
    EXPECT_EQ(dictionary.entries[0].source, DescriptionSource::user);
    EXPECT_EQ(dictionary.entries[1].description, std::nullopt);
    EXPECT_EQ(dictionary.entries[2].origin, (DescriptionOrigin{DescriptionOrigin::Renamed{"n"}}));
    EXPECT_EQ(dictionary.entries[3].origin, (DescriptionOrigin{DescriptionOrigin::Computed{{"a", "b"}}}));
    EXPECT_EQ(dictionary.toJson().dump(), Json::parse(stored).dump()) << "keys in order, absent members left out";
    // The key is written even for an empty list, and it has to be: the NoEntries record below
    // shows that an object without it cannot be read.
    EXPECT_EQ(FrameDictionary{}.toJson().dump(), R"({"entries":[]})");
}

struct BadRecord {
    const char* name;
    const char* json;
    const char* message; // empty: any decoding error
    friend void PrintTo(const BadRecord& row, std::ostream* out) { *out << row.name; }
};

class FrameDictionaryBadRecords : public ::testing::TestWithParam<BadRecord> {};

TEST_P(FrameDictionaryBadRecords, FailToRead)
{
    // A try block rather than EXPECT_THROW, because the error's text is compared too. FAIL is
    // reached only when the read succeeds.
    try {
        (void)FrameDictionary::fromJson(Json::parse(GetParam().json));
        FAIL() << "read";
    } catch (const DecodingError& error) {
        if (*GetParam().message) {
            EXPECT_STREQ(error.what(), GetParam().message);
        }
    }
}

// A type or an origin is an object whose single key names its case, so zero or two known cases
// give the same message. BadParent has a valid entries list of its own, which shows that a stored
// parent is decoded, and can fail the read, although it is then dropped.
INSTANTIATE_TEST_SUITE_P(Records, FrameDictionaryBadRecords,
    ::testing::Values(BadRecord{"NoEntries", R"({})", ""},
        BadRecord{"TypeWithoutCase", R"({"entries":[{"type":{},"origin":{"source":{}}}]})",
            "Invalid number of keys found, expected one."},
        BadRecord{"TypeWithTwoCases", R"({"entries":[{"type":{"frame":{},"column":{"name":"x"}},"origin":{"source":{}}}]})",
            "Invalid number of keys found, expected one."},
        BadRecord{"OriginWithTwoCases", R"({"entries":[{"type":{"frame":{}},"origin":{"source":{},"aggregated":{}}}]})",
            "Invalid number of keys found, expected one."},
        BadRecord{"NoOrigin", R"({"entries":[{"type":{"frame":{}}}]})", ""},
        BadRecord{"ColumnWithoutName", R"({"entries":[{"type":{"column":{}},"origin":{"source":{}}}]})", ""},
        BadRecord{"DescriptionNotText", R"({"entries":[{"type":{"frame":{}},"description":3,"origin":{"source":{}}}]})", ""},
        BadRecord{"UnknownSource", R"({"entries":[{"type":{"frame":{}},"origin":{"source":{}},"source":"robot"}]})", ""},
        BadRecord{"BadParent", R"({"entries":[],"parent":{"entries":3}})", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FrameDictionary, AStoredParentIsReadButNotKeptAndOtherKeysBesideACaseAreIgnored)
{
    // The unknown key "other" does not count as a second case, unlike "column" beside "frame" in
    // TypeWithTwoCases.
    const FrameDictionary dictionary = FrameDictionary::fromJson(Json::parse(
        R"({"entries":[{"type":{"frame":{},"other":1},"origin":{"source":{}}}],"parent":{"entries":[]}})"));
    EXPECT_TRUE(dictionary.entries[0].type.isFrame());
    EXPECT_TRUE(dictionary.parent.expired());
    EXPECT_FALSE(dictionary.toJson().contains("parent"));
}

TEST(MissingDescriptions, CountWhatTheSchemaLacksAndBlankTextCountsAsMissing)
{
    const Schema ab = schemaOf({"a", "b"});
    EXPECT_EQ(missingDescriptions(nullptr, nullptr), MissingDescriptions{}) << "no schema, nothing missing";
    EXPECT_EQ(missingDescriptions(&ab, nullptr), (MissingDescriptions{true, {"a", "b"}}));

    FrameDictionary dictionary;
    dictionary.entries = {column("b", "described"), column("a", " \n\t ")};
    // "b" has text and drops out; "a" has only whitespace and stays; the flag is true because
    // there is no frame entry yet.
    EXPECT_EQ(missingDescriptions(&ab, &dictionary), (MissingDescriptions{true, {"a"}}));
    dictionary.entries.push_back(frame("the frame"));
    // This replaces the whitespace entry in place, so no blank "a" remains to be counted.
    dictionary.setDescription(DescriptionEntryType::column("a"), "now", DescriptionSource::user);
    const MissingDescriptions none = missingDescriptions(&ab, &dictionary);
    EXPECT_FALSE(none.any());
    // The frame counts as one beside the columns: 1 for the flag and 1 for "a" make 2.
    EXPECT_EQ((MissingDescriptions{true, {"a"}}).count(), 2u);
}
