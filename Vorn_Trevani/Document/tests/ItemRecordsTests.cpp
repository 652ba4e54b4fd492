// The stored records of frames, folders and dynamic frames.

#include "DocumentTestSupport.h"
#include "VornCore/Analyses/DistributionChartData.h"
#include "VornCore/Analyses/DistributionReader.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/Schema.h"
#include "JsonKeys.h"

#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Given to the flow frame and to the record around it, since a frame and its flow frame share one
// id.
const char* const frameId = "AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA";

// A frame record with the given canvas members spliced in.
Json frameRecord(const std::string& canvasMembers)
{
    FlowDataFramePtr flow = flowFrame("orders");
    flow->setId(*Uuid::fromString(frameId));
    // The canvas members are raw JSON text that must start with a comma, because they are appended
    // after the settings and before the closing brace. For example, ,"zOrder":1 becomes the last
    // member of the record.
    Json record = Json::parse(std::string(R"({"id":")") + frameId + R"(","flowDataFrame":)" + flow->toJson().dump()
        + R"(,"settings":{"font":"calibri","fontSize":14.5,"columnsWidth":120})" + canvasMembers + "}");
    return record;
}

} // namespace

// A missing member and an explicit null must read alike: no children, and visible.
TEST(DataFolder, RecordWithOnlyIdAndNameReadsAsVisibleAndEmpty)
{
    const auto folder = DataFolder::fromJson(Json::parse(R"({"id":"11111111-1111-4111-8111-111111111111","name":"F"})"));
    EXPECT_EQ(folder->name(), "F");
    EXPECT_FALSE(folder->isHidden());
    EXPECT_TRUE(folder->childrenIds().empty());
    const auto nulls = DataFolder::fromJson(
        Json::parse(R"({"id":"11111111-1111-4111-8111-111111111111","name":"F","childrenIds":null,"isHidden":null})"));
    EXPECT_TRUE(nulls->childrenIds().empty());
    EXPECT_FALSE(nulls->isHidden());
}

TEST(DataFolder, RoundTripDropsCanvasGeometryAndKeepsTheRest)
{
    // With no document there is nothing to look the children up in, so ids without an item behind
    // them have to survive the round trip unchanged.
    const Uuid dangling = Uuid::random();
    auto folder = DataFolder::make(nullptr, "Reports", {dangling, Uuid::random()});
    // Rectangle and z-order are set away from their defaults so that their loss shows: neither key
    // is written, and the folder read back has an empty rectangle and z-order 0.
    folder->setRect(QRectF(1, 2, 3, 4));
    folder->setZOrder(7);
    folder->setHidden(true);
    const Json stored = folder->toJson();
    // Compares vectors, so the order of the keys is checked along with their names.
    EXPECT_EQ(std::vector<std::string>({"id", "name", "childrenIds", "isHidden"}), keysOf(stored));
    const auto read = DataFolder::fromJson(stored);
    EXPECT_EQ(read->id(), folder->id());
    EXPECT_EQ(read->childrenIds(), folder->childrenIds());
    EXPECT_TRUE(read->isHidden());
    EXPECT_EQ(read->rect(), QRectF());
    EXPECT_EQ(read->zOrder(), 0);
}

// In turn a missing name, an id that is not a UUID, and a child id that is not one. A single bad
// child fails the whole folder rather than being skipped.
TEST(DataFolder, RejectsRecordsWithoutNameOrWithABadId)
{
    EXPECT_THROW((void)DataFolder::fromJson(Json::parse(R"({"id":"11111111-1111-4111-8111-111111111111"})")), DecodingError);
    EXPECT_THROW((void)DataFolder::fromJson(Json::parse(R"({"id":"folder-1","name":"F"})")), DecodingError);
    EXPECT_THROW((void)DataFolder::fromJson(Json::parse(R"({"id":"11111111-1111-4111-8111-111111111111","name":"F","childrenIds":["x"]})")), DecodingError);
}

// Whether a rectangle is passed decides the outcome: without one the frame is hidden with an empty
// rectangle, with one it is visible at that place.
TEST(DataFrame, ConstructionPlacesOrHidesTheFrame)
{
    const auto hidden = DataFrame::make(nullptr, flowFrame("a"));
    EXPECT_TRUE(hidden->isHidden());
    EXPECT_EQ(hidden->rect(), QRectF());
    const auto placed = DataFrame::make(nullptr, flowFrame("b"), QRectF(10, 20, 300, 200));
    EXPECT_FALSE(placed->isHidden());
    EXPECT_EQ(placed->zOrder(), 0);
    EXPECT_EQ(placed->id(), placed->flowDataFrame()->id());
    EXPECT_EQ(placed->type(), DocumentItemType::Frame);
}

TEST(DataFrame, CopyGetsANewIdSharedWithItsFlowFrame)
{
    auto source = DataFrame::make(nullptr, flowFrame("orders"), QRectF(1, 2, 3, 4));
    source->sqlQuery = "select 1";
    // Set on the source to show that a copy does not take it over: the query text is carried
    // along, while the copy's dictionary is null.
    source->frameDictionary = Json::object();
    const auto copy = DataFrame::copying(*source, nullptr);
    EXPECT_NE(copy->id(), source->id());
    EXPECT_EQ(copy->flowDataFrame()->id(), copy->id());
    EXPECT_EQ(copy->name(), "orders");
    EXPECT_EQ(copy->rect(), source->rect());
    EXPECT_EQ(copy->sqlQuery, "select 1");
    EXPECT_TRUE(copy->frameDictionary->is_null());
    // A caller may choose the copy's id, which then replaces the freshly generated one.
    const Uuid given = Uuid::random();
    EXPECT_EQ(DataFrame::copying(*source, nullptr, given)->id(), given);
}

TEST(DataFrame, RecordRoundTripsWithKeysInOrder)
{
    auto frame = DataFrame::make(nullptr, flowFrame("orders"), QRectF(10.5, -20, 300, 200));
    // Values other than those a frame starts with, so a member that was not written or not read
    // would show up in the comparisons below.
    frame->setZOrder(3);
    frame->view = FrameView::distributions;
    frame->showFilters = true;
    frame->settings.font = FontType::timesNewRoman;
    frame->sqlQuery = "";
    const Json stored = frame->toJson();
    // frameDictionary was never set on this frame, and its key is left out instead of being
    // written as null.
    EXPECT_EQ(keysOf(stored), (std::vector<std::string>{"id", "flowDataFrame", "rect", "zOrder", "isHidden", "view", "showFilters", "settings", "sqlQuery"}));
    // A rectangle is stored as two pairs, origin then size. Whole numbers keep a decimal point, so
    // -20 is written as -20.0.
    EXPECT_EQ(stored["rect"].dump(), "[[10.5,-20.0],[300.0,200.0]]");

    // Goes through text, as a saved document would, and the last check writes the frame again to
    // show that reading and writing settle on the same bytes.
    const auto read = DataFrame::fromJson(Json::parse(stored.dump()));
    EXPECT_EQ(read->id(), frame->id());
    EXPECT_EQ(read->rect(), frame->rect());
    EXPECT_EQ(read->zOrder(), 3);
    EXPECT_EQ(read->view, FrameView::distributions);
    EXPECT_TRUE(read->showFilters);
    EXPECT_EQ(read->settings, frame->settings);
    EXPECT_EQ(read->name(), "orders");
    EXPECT_EQ(read->toJson().dump(), stored.dump());
}

TEST(DataFrame, ReadsTheOlderCanvasElementForm)
{
    // In this form the rectangle sits inside canvasElement, and members absent from it take
    // defaults: z-order 0, visible, preview, no filters.
    const auto element = DataFrame::fromJson(frameRecord(R"(,"canvasElement":{"id":"x","rect":[[10,20],[300,200]]})"));
    EXPECT_EQ(element->rect(), QRectF(10, 20, 300, 200));
    EXPECT_EQ(element->zOrder(), 0);
    EXPECT_FALSE(element->isHidden());
    EXPECT_EQ(element->view, FrameView::preview);
    EXPECT_FALSE(element->showFilters);
    EXPECT_EQ(element->sqlQuery, "");

    // A canvasElement that is present but null wins over the members beside it: isHidden is false
    // and a rectangle is given, yet the frame reads as hidden with an empty rectangle.
    const auto nullElement = DataFrame::fromJson(frameRecord(
        R"(,"canvasElement":null,"rect":[[1,1],[1,1]],"zOrder":1,"isHidden":false,"view":"preview","showFilters":false)"));
    EXPECT_TRUE(nullElement->isHidden());
    EXPECT_EQ(nullElement->rect(), QRectF());

    // Defaults stand in for absent members, not for members of the wrong type.
    EXPECT_THROW((void)DataFrame::fromJson(frameRecord(R"(,"canvasElement":{"zOrder":"high"})")), DecodingError);
}

TEST(DataFrame, RequiredMembersFailTheRecord)
{
    const std::string canvas = R"(,"rect":[[0,0],[1,1]],"zOrder":0,"isHidden":false,"view":"preview","showFilters":false)";
    // The unchanged record must read first; otherwise the throws below could come from something
    // other than the one member each of them alters.
    EXPECT_NO_THROW((void)DataFrame::fromJson(frameRecord(canvas)));
    Json noSettings = frameRecord(canvas);
    noSettings.erase("settings");
    EXPECT_THROW((void)DataFrame::fromJson(noSettings), DecodingError);
    // Without a canvasElement the view is required, unlike in the older form, where it falls back
    // to preview.
    Json noView = frameRecord(canvas);
    noView.erase("view");
    EXPECT_THROW((void)DataFrame::fromJson(noView), DecodingError);
    // The dictionary may be absent, as in the record above, but a string in its place is an error.
    Json badDictionary = frameRecord(canvas);
    badDictionary["frameDictionary"] = "words";
    EXPECT_THROW((void)DataFrame::fromJson(badDictionary), DecodingError);
}

TEST(DataFrame, PasteboardPayloadIsTheRecord)
{
    auto frame = DataFrame::make(nullptr, flowFrame("orders"), QRectF(0, 0, 10, 10));
    // The pasted frame keeps the id of its source and belongs to no document, so giving it a new
    // id and a document is left to whoever pastes it.
    const auto pasted = DataFrame::fromPasteboardData(frame->pasteboardData());
    EXPECT_EQ(pasted->id(), frame->id());
    EXPECT_EQ(pasted->document(), nullptr);
    // Text cut off in the middle is reported as a DecodingError too, so callers need not handle a
    // separate parser error.
    EXPECT_THROW((void)DataFrame::fromPasteboardData(QByteArray("{\"id\":")), DecodingError);
}

TEST(DynamicFrameRecord, KeepsTheRecordAndChecksItsMembers)
{
    const Json stored = Json::parse(R"({"id":"33333333-3333-4333-8333-333333333333","name":"q","baseFrameId":"AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA",
        "groupingColumns":["a"],"groupingAggregates":[],"filterRules":[],"sortDescriptors":[],"limit":50000,"newer":1})");
    const auto frame = DynamicFrameRecord::fromJson(stored);
    EXPECT_EQ(frame->baseFrameId().toString(), "AAAAAAAA-AAAA-4AAA-8AAA-AAAAAAAAAAAA");
    // The whole record comes back, including "newer", a member that has no accessor here, so
    // unknown members are not lost on saving.
    EXPECT_EQ(frame->toJson(), stored);
    for (const char* key : {"limit", "baseFrameId", "groupingColumns"}) {
        SCOPED_TRACE(key);
        Json broken = stored;
        broken.erase(key);
        EXPECT_THROW((void)DynamicFrameRecord::fromJson(broken), DecodingError);
    }
    Json tooBig = stored;
    // This is 2 to the power of 32, one more than an unsigned 32-bit integer can hold. It must be
    // rejected, since cutting it down to 32 bits would silently give a limit of 0.
    tooBig["limit"] = 4294967296LL;
    EXPECT_THROW((void)DynamicFrameRecord::fromJson(tooBig), DecodingError);
}
