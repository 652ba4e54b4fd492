/*
 * Checks how a selection is held, changed and stored. A selection is one of several alternative
 * values, written as a JSON object whose single known key names the case, and anything that cannot
 * be read falls back to unset. The manager also remembers the last column and distribution value
 * selections, which live in memory and are not written. Selecting items posts a notification,
 * whereas selecting preview values does not. Most cases use a manager without a document, with a
 * RecordingEnvironment declared first where posted notifications matter.
 */
#include "DocumentTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/DocumentSelectionManager.h"

#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::RecordingEnvironment;

namespace {

// Ids made of digits alone read the same in upper and lower case, so they can be repeated
// literally in the JSON texts below.
const Uuid frameF = *Uuid::fromString("11111111-1111-4111-8111-111111111111");
const Uuid frameG = *Uuid::fromString("22222222-2222-4222-8222-222222222222");

} // namespace

// The initial state is written out as a case of its own and not left away, so a stored project
// tells unset apart from a missing selection.
TEST(DocumentSelectionManager, NewManagerWritesUnsetAndReadsItBack)
{
    DocumentSelectionManager manager;
    EXPECT_EQ(manager.toJson().dump(), R"({"selection":{"unset":{}}})");
    const auto read = DocumentSelectionManager::fromJson(manager.toJson());
    EXPECT_TRUE(std::holds_alternative<UnsetSelection>(read.selection));
    EXPECT_TRUE(read.lastColumnsSelectionByFrame.empty());
}

TEST(DocumentSelectionManager, EveryCaseRoundTripsAndMemoriesAreNotStored)
{
    // The empty canvas selection is listed beside the unset one because the two must stay
    // different after a round trip. The preview case mixes single indexes with a range.
    const SelectionData cases[] = {
        UnsetSelection{},
        CanvasItemsSelection{{frameF, frameG}},
        CanvasItemsSelection{},
        ColumnsSelection{frameF, {"a", "b"}},
        PreviewValuesSelection{frameF, IndexSet{0, 1}, IndexSet::fromRange(5, 10)},
        DistributionValuesSelection{frameG, "city", IndexSet{3}},
    };
    for (const SelectionData& selection : cases) {
        SCOPED_TRACE(selectionToJson(selection).dump());
        DocumentSelectionManager manager;
        manager.selection = selection;
        // Filled in beforehand, so that the empty map after reading shows the memory was left out
        // and not merely never set.
        manager.lastColumnsSelectionByFrame[frameF] = {"x"};
        // Goes through text and back, so the comparison covers what a file would hold and not just
        // the value in memory.
        const auto read = DocumentSelectionManager::fromJson(Json::parse(manager.toJson().dump()));
        EXPECT_EQ(read.selection, selection);
        EXPECT_TRUE(read.lastColumnsSelectionByFrame.empty());
        EXPECT_TRUE(read.lastDistributionValuesSelection.empty());
    }
}

TEST(DocumentSelectionManager, WritesPayloadKeysInOrder)
{
    // Whole texts are compared because the order of the keys is part of the format: frameId comes
    // before values.
    EXPECT_EQ(selectionToJson(ColumnsSelection{frameF, {"a"}}).dump(),
        R"({"columns":{"frameId":"11111111-1111-4111-8111-111111111111","values":["a"]}})");
    EXPECT_EQ(selectionToJson(CanvasItemsSelection{{frameF}}).dump(),
        R"({"canvasItems":{"_0":["11111111-1111-4111-8111-111111111111"]}})");
}

// A damaged selection must not keep a project from opening, so none of these throws. In turn they
// have no case, two known cases at once, an unknown case, no selection member, no object at all, a
// payload without its frame, and an id that does not parse.
TEST(DocumentSelectionManager, UnreadableStoredSelectionsReadAsUnset)
{
    for (const char* text : {R"({"selection":{}})", R"({"selection":{"columns":{"frameId":"11111111-1111-4111-8111-111111111111","values":[]},"unset":{}}})",
             R"({"selection":{"everything":{}}})", R"({})", R"([1,2])", R"({"selection":{"columns":{"values":[]}}})",
             R"({"selection":{"canvasItems":{"_0":["not-a-uuid"]}}})"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(std::holds_alternative<UnsetSelection>(DocumentSelectionManager::fromJson(Json::parse(text)).selection));
    }
}

// Two keys are an error only if both name a known case. Here other names none and is skipped, as
// is extra inside the payload, so the columns selection is still read.
TEST(DocumentSelectionManager, IgnoresMembersThatNameNoCase)
{
    const auto read = DocumentSelectionManager::fromJson(Json::parse(
        R"({"selection":{"columns":{"frameId":"11111111-1111-4111-8111-111111111111","values":["a"],"extra":1},"other":{}}})"));
    EXPECT_EQ(read.selection, SelectionData(ColumnsSelection{frameF, {"a"}}));
}

// Selecting nothing is a choice the user made, while unset means that no choice was made yet. The
// change is posted even though the set is empty, so that listeners can clear their marks.
TEST(DocumentSelectionManager, SelectingAnEmptySetClearsWithoutUnsetting)
{
    RecordingEnvironment environment;
    DocumentSelectionManager manager;
    manager.select({});
    EXPECT_EQ(manager.selection, SelectionData(CanvasItemsSelection{}));
    EXPECT_NE(manager.selection, SelectionData(UnsetSelection{}));
    EXPECT_TRUE(manager.selectedItemIds().empty());
    EXPECT_EQ(manager.selectionType(frameF), DataFrameSelectionType::NoSelected);
    const auto posted = environment.posted(NotificationNames::selectedFramesChanged());
    ASSERT_EQ(posted.size(), 1u);
    // The notification carries the manager's document as its object, and this manager has none.
    EXPECT_EQ(posted[0].object.data(), nullptr);
    EXPECT_EQ(posted[0].stringList(NotificationKeys::selectedFrameIds()), QStringList());
}

TEST(DocumentSelectionManager, SelectionTypeFollowsTheCase)
{
    RecordingEnvironment environment;
    DocumentSelectionManager manager;
    manager.select({frameF});
    EXPECT_EQ(manager.selectionType(frameF), DataFrameSelectionType::Selected);
    EXPECT_EQ(manager.selectionType(frameG), DataFrameSelectionType::NoSelected);
    // Index 0 is the notification posted by the select call above; the ids travel as text.
    EXPECT_EQ(environment.posted(NotificationNames::selectedFramesChanged())[0].stringList(NotificationKeys::selectedFrameIds()),
        QStringList{QStringLiteral("11111111-1111-4111-8111-111111111111")});

    manager.selectColumns(frameF, {"a"});
    // Selecting columns replaces the canvas selection, yet the frame that owns the columns still
    // counts as the selected item.
    EXPECT_EQ(manager.selectedItemIds(), std::set<Uuid>{frameF});
    EXPECT_EQ(manager.selectionType(frameF), DataFrameSelectionType::SomeDataSelected);
    EXPECT_EQ(manager.selectionType(frameG), DataFrameSelectionType::NoSelected);
    EXPECT_EQ(manager.lastColumnsSelectionByFrame.at(frameF), std::set<std::string>{"a"});

    manager.selectDistributionValues(frameG, "city", IndexSet{2});
    // The memory is keyed by the frame's id text followed directly by the column name, so each
    // column of a frame keeps its own entry.
    EXPECT_EQ(manager.lastDistributionValuesSelection.at(frameG.toString() + "city"), IndexSet{2});
}

// An omitted set means "leave as it is", which makes sense only if the current selection is of the
// same kind.
TEST(DocumentSelectionManager, PreviewValuesKeepOmittedSetsOnlyFromAPreviewSelection)
{
    RecordingEnvironment environment;
    DocumentSelectionManager manager;
    manager.selection = PreviewValuesSelection{frameG, IndexSet{0}, IndexSet{9}};
    manager.selectPreviewValues(frameF, IndexSet{4}, std::nullopt);
    // The second set, 9, is taken over from the previous preview selection although that belonged
    // to another frame; frame and first set are the new ones.
    EXPECT_EQ(manager.selection, SelectionData(PreviewValuesSelection{frameF, IndexSet{4}, IndexSet{9}}));

    manager.selection = ColumnsSelection{frameG, {"x"}};
    manager.selectPreviewValues(frameF, IndexSet{4}, std::nullopt);
    // A columns selection has no second set to take over, so the omitted one becomes empty.
    EXPECT_EQ(manager.selection, SelectionData(PreviewValuesSelection{frameF, IndexSet{4}, IndexSet()}));
    EXPECT_TRUE(environment.notifications.empty());
}

TEST(DataFrameSelectionType, StoresAsOneMemberObject)
{
    EXPECT_EQ(toJson(DataFrameSelectionType::SomeDataSelected).dump(), R"({"SomeDataSelected":{}})");
    EXPECT_EQ(dataFrameSelectionTypeFromJson(Json::parse(R"({"Selected":{}})")), DataFrameSelectionType::Selected);
    // Two known cases throw here, unlike in the stored selection of the manager, which falls back
    // to unset.
    EXPECT_THROW((void)dataFrameSelectionTypeFromJson(Json::parse(R"({"Selected":{},"NoSelected":{}})")), DecodingError);
}
