/*
 * Checks DocumentTabBarItem, the value behind one tab: its identity, titles, kinds, symbols, sort
 * order and stored JSON form. Identity rests on the id alone, while sorting goes by the name, and
 * several tests hold these two apart. The last part feeds damaged records to fromJson through a
 * parameterized test and expects a DecodingError for each.
 */
#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vorn;

namespace {

// A fixed id, so that the stored records written out as text below can name the same frame.
const Uuid frameId = *Uuid::fromString("6F9619FF-8B86-4011-B42D-00C04FC964FF");

} // namespace

TEST(DocumentTabBarItem, ItemsOfOneFrameAreEqualWhateverTheirNames)
{
    const auto before = DocumentTabBarItem::frame(frameId, "Sales", FlowSourceLocation::local);
    const auto after = DocumentTabBarItem::frame(frameId, "Sales 2024", FlowSourceLocation::local);
    EXPECT_EQ(*before, *after);
    // Equal items must hash alike, or a hash container would keep two entries for one tab.
    EXPECT_EQ(qHash(*before), qHash(*after));
    EXPECT_TRUE(isSameTab(before, after));
    EXPECT_FALSE(isSameTab(before, nullptr));

    const auto other = DocumentTabBarItem::frame(Uuid::random(), "Sales", FlowSourceLocation::local);
    EXPECT_FALSE(*before == *other) << "equal names do not make equal tabs";
}

// A page tab's id comes from the frame's id and the page's kind. It must differ from the frame's
// id, so that both tabs can be open at once, and between kinds, so that one frame can have several
// pages open.
TEST(DocumentTabBarItem, PageTabsHaveStableIdsDerivedFromTheFrame)
{
    const auto profile = DocumentTabBarItem::profile(frameId, "Sales", FlowSourceLocation::local);
    const auto dictionary = DocumentTabBarItem::dictionary(frameId, "Sales", FlowSourceLocation::local);
    const auto history = DocumentTabBarItem::changeHistory(frameId, "Sales", FlowSourceLocation::local);

    EXPECT_NE(profile->id(), frameId);
    EXPECT_NE(dictionary->id(), frameId);
    EXPECT_NE(history->id(), frameId);
    EXPECT_NE(profile->id(), dictionary->id());
    EXPECT_NE(profile->id(), history->id());
    EXPECT_NE(dictionary->id(), history->id());
    // The name has no part in the derivation, so a renamed frame still finds its open page tab.
    EXPECT_EQ(DocumentTabBarItem::profile(frameId, "Renamed", FlowSourceLocation::local)->id(), profile->id());

    // The derivation's worked example: the profile tab of the nil UUID.
    EXPECT_EQ(DocumentTabBarItem::profile(Uuid(), "x", FlowSourceLocation::local)->id().toString(),
              "3631829D-8852-4252-813C-B7B58EB24143");
}

TEST(DocumentTabBarItem, PageTitlesNameTheFrame)
{
    // Change history and profile titles put the name in curly quotes; the dictionary title uses
    // none.
    EXPECT_EQ(DocumentTabBarItem::changeHistory(frameId, "Sales", FlowSourceLocation::local)->name(),
              QString::fromUtf8("Change History for \u201CSales\u201D"));
    EXPECT_EQ(DocumentTabBarItem::profile(frameId, "Sales", FlowSourceLocation::local)->name(),
              QString::fromUtf8("Profile for \u201CSales\u201D"));
    EXPECT_EQ(DocumentTabBarItem::dictionary(frameId, "Sales", FlowSourceLocation::local)->name(),
              "Dictionary for Sales");
    // The name holds a %1 of its own. If the title were filled in by repeated arg() calls, a later
    // call could replace that marker.
    EXPECT_EQ(DocumentTabBarItem::profile(frameId, "50%1", FlowSourceLocation::local)->name(),
              QString::fromUtf8("Profile for \u201C50%1\u201D"))
        << "a frame name is inserted as it is";
}

TEST(DocumentTabBarItem, KindsAndLocationsFollowTheFactory)
{
    const auto frame = DocumentTabBarItem::frame(frameId, "Sales", FlowSourceLocation::postgres);
    EXPECT_EQ(frame->itemType(), DocumentItemType::Frame);
    EXPECT_EQ(frame->sourceLocation(), FlowSourceLocation::postgres);
    EXPECT_EQ(frame->iconSymbolName(), std::nullopt) << "a frame tab shows its source's image, not a symbol";

    const auto profile = DocumentTabBarItem::profile(frameId, "Sales", FlowSourceLocation::snowflake);
    EXPECT_EQ(profile->itemType(), framePageKinds::profile);
    EXPECT_EQ(profile->sourceLocation(), FlowSourceLocation::snowflake);
    EXPECT_EQ(DocumentTabBarItem::changeHistory(frameId, "S", FlowSourceLocation::local)->itemType(),
              framePageKinds::changeHistory);
    EXPECT_EQ(DocumentTabBarItem::dictionary(frameId, "S", FlowSourceLocation::local)->itemType(),
              framePageKinds::dictionary);

    const Uuid chartId = Uuid::random();
    // The location passed in is athena, but a chart tab takes local whatever the caller gives. The
    // frame made through forItem further down keeps its bigQuery.
    const auto chart = DocumentTabBarItem::forItem(DocumentItemType::Exploration, chartId, "Revenue",
                                                   FlowSourceLocation::athena);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->id(), chartId);
    EXPECT_EQ(chart->itemType(), DocumentItemType::Exploration);
    EXPECT_EQ(chart->sourceLocation(), FlowSourceLocation::local) << "chart tabs are local";
    EXPECT_EQ(chart->iconSymbolName(), QString("chart.xyaxis.line"));

    const auto viaItem = DocumentTabBarItem::forItem(DocumentItemType::Frame, frameId, "Sales",
                                                     FlowSourceLocation::bigQuery);
    EXPECT_EQ(viaItem->itemType(), DocumentItemType::Frame);
    EXPECT_EQ(viaItem->sourceLocation(), FlowSourceLocation::bigQuery);
}

// A tab's symbol is the one its kind was registered with; a kind this
// program holds no page for (read from a file) has none, and keeps its name.
TEST(DocumentTabBarItem, ATabShowsTheSymbolItsKindRegisteredAndAnUnknownKindNone)
{
    const DocumentItemType sketch("Sketchbook");
    // Made before its kind is registered, and not made again after. That it shows the symbol later
    // proves the symbol is looked up when asked for and not stored in the item.
    const auto before = DocumentTabBarItem::forItem(sketch, frameId, "Sales", FlowSourceLocation::local);
    EXPECT_EQ(before->iconSymbolName(), std::nullopt);
    ASSERT_TRUE(registerTabKind({sketch, DocumentItemFamily::frame, "scribble"}));
    EXPECT_EQ(before->iconSymbolName(), QString("scribble"));

    // Easel is not registered in this test, so reading must accept a kind name it does not know
    // instead of failing.
    const Json stored = Json::parse(R"({"id":"6F9619FF-8B86-4011-B42D-00C04FC964FF","name":"Easel for Sales",)"
                                    R"("itemType":{"Easel":{}},"sourceLocation":"local"})");
    const auto read = DocumentTabBarItem::fromJson(stored);
    EXPECT_EQ(read->itemType().name(), "Easel");
    EXPECT_EQ(read->iconSymbolName(), std::nullopt);
    EXPECT_EQ(read->toJson().dump(), stored.dump()) << "a tab of an unknown kind saves as it was read";
}

TEST(DocumentTabBarItem, FolderMakesNoTabAndIsReported)
{
    // Must exist before forItem is called, so that the message is captured.
    test::CapturedMessages messages;
    EXPECT_EQ(DocumentTabBarItem::forItem(DocumentItemType::Folder, Uuid::random(), "Inbox", FlowSourceLocation::local),
              nullptr);
    EXPECT_EQ(messages.messages(), QStringList{"Folders cannot be opened in a tab."});
}

TEST(DocumentTabBarItem, SortsByNameOnly)
{
    auto b = DocumentTabBarItem::frame(Uuid::random(), "b", FlowSourceLocation::local);
    auto a = DocumentTabBarItem::frame(Uuid::random(), "a", FlowSourceLocation::local);
    auto upper = DocumentTabBarItem::frame(Uuid::random(), "Z", FlowSourceLocation::local);
    auto sameName = DocumentTabBarItem::frame(Uuid::random(), "a", FlowSourceLocation::local);

    std::vector<DocumentTabBarItemPtr> items{b, a, upper};
    // Compares the items and not the pointers, whose order would be arbitrary. Z comes before a
    // because upper-case letters have the lower character codes.
    std::sort(items.begin(), items.end(), [](const auto& x, const auto& y) { return *x < *y; });
    EXPECT_EQ(items[0], upper) << "plain comparison: upper case sorts first";
    EXPECT_EQ(items[1], a);
    EXPECT_EQ(items[2], b);

    // Two tabs with one name are neither less nor greater than each other and still not equal. A
    // container ordered by this operator would treat them as one tab, so it does not suit a set of
    // tabs.
    EXPECT_FALSE(*a < *sameName);
    EXPECT_FALSE(*a > *sameName);
    EXPECT_FALSE(*a == *sameName);
}

TEST(DocumentTabBarItem, StoredFormRoundTripsInKeyOrder)
{
    const auto item = DocumentTabBarItem::dictionary(frameId, "Sales", FlowSourceLocation::clickhouse);
    const Json stored = item->toJson();
    // Compares the text and not the parsed value, so the order of the keys is tested as well: id,
    // name, itemType, sourceLocation.
    EXPECT_EQ(stored.dump(),
              R"({"id":")" + item->id().toString()
                  + R"(","name":"Dictionary for Sales","itemType":{"Dictionary":{}},"sourceLocation":"clickhouse"})");

    const auto read = DocumentTabBarItem::fromJson(stored);
    EXPECT_EQ(read->id(), item->id());
    EXPECT_EQ(read->name(), item->name());
    EXPECT_EQ(read->itemType(), framePageKinds::dictionary);
    EXPECT_EQ(read->sourceLocation(), FlowSourceLocation::clickhouse);

    // Writing keeps a fixed key order, but reading must not depend on it.
    Json reordered = Json::parse(R"({"sourceLocation":"local","extra":1,"itemType":{"Frame":{}},"name":"N","id":")"
                                 + frameId.toString() + R"("})");
    EXPECT_EQ(DocumentTabBarItem::fromJson(reordered)->name(), "N") << "any order; unknown keys ignored";
}

namespace {

// One damaged record: label names the test case and json is the text to read.
struct BadItem {
    const char* label;
    const char* json;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadItem.
// A failure then prints the label and not the bytes of two pointers.
void PrintTo(const BadItem& c, std::ostream* os) { *os << c.label; }

class DocumentTabBarItemBadRecord : public ::testing::TestWithParam<BadItem> {};

} // namespace

TEST_P(DocumentTabBarItemBadRecord, FailsToRead)
{
    // Each text is well-formed JSON, so parsing succeeds and the error comes from fromJson judging
    // the record. The cast to void drops the result on purpose.
    EXPECT_THROW((void)DocumentTabBarItem::fromJson(Json::parse(GetParam().json)), DecodingError);
}

// Each record has one thing wrong and is otherwise complete, so a failure points at one check. The
// lambda turns the label into the test's name, so labels must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    DocumentTabBarItem, DocumentTabBarItemBadRecord,
    ::testing::Values(
        BadItem{"MissingSourceLocation",
                R"({"id":"6F9619FF-8B86-4011-B42D-00C04FC964FF","name":"A","itemType":{"Frame":{}}})"},
        BadItem{"MissingId", R"({"name":"A","itemType":{"Frame":{}},"sourceLocation":"local"})"},
        BadItem{"MissingName",
                R"({"id":"6F9619FF-8B86-4011-B42D-00C04FC964FF","itemType":{"Frame":{}},"sourceLocation":"local"})"},
        BadItem{"NameNotAString",
                R"({"id":"6F9619FF-8B86-4011-B42D-00C04FC964FF","name":7,"itemType":{"Frame":{}},"sourceLocation":"local"})"},
        BadItem{"IdNotAUuid", R"({"id":"tab-1","name":"A","itemType":{"Frame":{}},"sourceLocation":"local"})"},
        BadItem{"ItemTypeAsPlainString",
                R"({"id":"6F9619FF-8B86-4011-B42D-00C04FC964FF","name":"A","itemType":"Frame","sourceLocation":"local"})"},
        BadItem{"UnknownLocation",
                R"({"id":"6F9619FF-8B86-4011-B42D-00C04FC964FF","name":"A","itemType":{"Frame":{}},"sourceLocation":"moon"})"},
        BadItem{"NotAnObject", R"(["A"])"}),
    [](const ::testing::TestParamInfo<BadItem>& caseInfo) { return std::string(caseInfo.param.label); });
