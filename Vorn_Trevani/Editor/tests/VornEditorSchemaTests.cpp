// The editor schema of a frame: a snapshot of its id, name, schema, shape and
// the descriptions its dictionary chain keeps, and its JSON form.

#include "DocumentTestSupport.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "JsonKeys.h"

#include "VornTrevani/Dictionary/FrameDictionary.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Editor/VornEditorSchema.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Two columns of different types, so that a test can describe one and leave the other without a
// description.
Schema ordersSchema()
{
    return Schema(std::vector<SchemaItem>{SchemaItem("total", CastableType::Double(), "DOUBLE"), SchemaItem("day", CastableType::Date(), "DATE")});
}

// An absent description and an empty one are different inputs here, nullopt and "", and the tests
// use both to show that they end the same way.
DescriptionEntry column(const std::string& name, std::optional<std::string> description)
{
    return {DescriptionEntryType::column(name), std::move(description)};
}

DescriptionEntry frame(std::optional<std::string> description) { return {DescriptionEntryType::frame(), std::move(description)}; }

// Uses a random id and leaves schema and shape absent, so only the dictionary can influence what
// the caller checks.
VornEditorSchema snapshotOf(const FrameDictionary* dictionary)
{
    return VornEditorSchema::snapshot(Uuid::random(), "orders", std::nullopt, std::nullopt, dictionary);
}

} // namespace

// Takes snapshots of one frame at successive moments: before it has a schema or dictionary, after
// both are set, after a rename, and with an unreadable dictionary. Each expectation on an older
// snapshot shows that it kept its own copies.
TEST(VornEditorSchema, ASnapshotCopiesTheFrameAsItIsThen)
{
    Document document;
    // The document is declared before the frame made in it, so it is destroyed after the frame.
    const auto item = DataFrame::make(&document, flowFrame("orders"));
    const VornEditorSchema bare(*item);
    EXPECT_EQ(bare.id, item->id());
    EXPECT_EQ(bare.name, "orders");
    EXPECT_FALSE(bare.schema.has_value());
    EXPECT_FALSE(bare.shape.has_value());
    EXPECT_TRUE(bare.columnDescriptions.empty());
    EXPECT_FALSE(bare.frameDescription.has_value());

    // Schema and shape are set together through the state, the place the frame constructor reads
    // them from; the bare snapshot above was taken before this and stays without them.
    editState(*item, [](FrameState& s) {
        s.schema = std::make_shared<const Schema>(ordersSchema());
        s.shape = FrameShape(12, 2);
    });
    // Three entries for two columns and the frame: "total" has a text, "day" has an empty one. The
    // snapshot should therefore keep two schema columns but a single column description.
    item->frameDictionary = Json::parse(R"({"entries":[{"type":{"frame":{}},"description":"All orders","origin":{"source":{}}},
        {"type":{"column":{"name":"total"}},"description":"In euros","origin":{"source":{}}},
        {"type":{"column":{"name":"day"}},"description":"","origin":{"source":{}}}]})");
    const VornEditorSchema described(*item);
    EXPECT_EQ(described.schema->columns.size(), 2u);
    EXPECT_EQ(described.shape->nRows, 12u);
    EXPECT_EQ(described.columnDescriptions, (std::map<std::string, std::string>{{"total", "In euros"}}));
    EXPECT_EQ(described.frameDescription, "All orders");

    // Renaming the frame afterwards leaves the snapshot as it was.
    item->setName("renamed");
    EXPECT_EQ(described.name, "orders");
    // The name is read from the frame at construction, so a new snapshot is what picks up the
    // rename.
    EXPECT_EQ(VornEditorSchema(*item).name, "renamed");

    // A dictionary record that does not read counts as none (and is logged).
    item->frameDictionary = Json::parse(R"({"entries":"none"})");
    // The capture has to exist before the snapshot is built, since the message is logged while the
    // constructor reads the dictionary.
    const test::CapturedMessages logged;
    EXPECT_TRUE(VornEditorSchema(*item).columnDescriptions.empty());
    EXPECT_TRUE(logged.messages().join(u'\n').contains(QStringLiteral("does not read"))) << logged.messages().join(u'\n').toStdString();
}

// Uses dictionaries built in memory, so the rules of the chain are checked without a frame or
// stored JSON.
TEST(VornEditorSchema, DescriptionsComeFromTheDictionaryChain)
{
    auto parent = std::make_shared<FrameDictionary>();
    parent->entries = {frame("Parent frame"), column("a", "parent a"), column("b", "parent b"), column("c", "parent c")};
    FrameDictionary own;
    // Against the parent's a, b and c: "a" is replaced, "b" and "c" are silenced by an empty and
    // an absent description, and "d" exists only here, twice, so the later text must win. Two
    // columns remain out of four.
    own.entries = {column("a", "own a"), column("b", ""), column("c", std::nullopt), column("d", "first d"), column("d", "last d")};
    own.parent = parent;

    const VornEditorSchema schema = snapshotOf(&own);
    // The own entry wins; an own entry without a description leaves none.
    EXPECT_EQ(schema.columnDescriptions, (std::map<std::string, std::string>{{"a", "own a"}, {"d", "last d"}}));
    // No frame entry of its own: the parent's.
    EXPECT_EQ(schema.frameDescription, "Parent frame");

    // An own frame entry with an empty description ends the search.
    own.entries.push_back(frame(""));
    // Before the added entry the same dictionary gave "Parent frame"; now the own entry is found
    // first, and its empty text yields no description.
    EXPECT_FALSE(snapshotOf(&own).frameDescription.has_value());
    EXPECT_FALSE(snapshotOf(nullptr).frameDescription.has_value());
}

// Checks a full schema through a round trip, then the smallest accepted object, then one that
// lacks a required key.
TEST(VornEditorSchema, JsonKeepsItsKeysAndLeavesOutWhatIsAbsent)
{
    const VornEditorSchema full(*Uuid::fromString("AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA"), "orders", ordersSchema(), FrameShape(3, 2),
        {{"total", "In euros"}}, "All orders");
    const Json json = full.toJson();
    // The keys are compared as a list, so their order counts as well as their presence.
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id", "name", "schema", "shape", "columnDescriptions", "frameDescription"}));
    const VornEditorSchema read = VornEditorSchema::fromJson(json);
    EXPECT_EQ(read.id, full.id);
    EXPECT_EQ(read.schema->columns, full.schema->columns);
    EXPECT_EQ(read.shape->nColumns, 2u);
    EXPECT_EQ(read.columnDescriptions, full.columnDescriptions);
    EXPECT_EQ(read.frameDescription, "All orders");

    // Holds the three required keys plus an unknown "extra", which must neither fail the reading
    // nor reappear when the schema is written again.
    const VornEditorSchema bare = VornEditorSchema::fromJson(
        Json::parse(R"({"id":"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA","name":"n","columnDescriptions":{},"extra":1})"));
    EXPECT_FALSE(bare.schema || bare.shape || bare.frameDescription);
    EXPECT_EQ(keysOf(bare.toJson()), (std::vector<std::string>{"id", "name", "columnDescriptions"}));
    // The same object without "columnDescriptions": an empty object is accepted, a missing one is
    // not.
    EXPECT_THROW((void)VornEditorSchema::fromJson(Json::parse(R"({"id":"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA","name":"n"})")),
        DecodingError);
}
