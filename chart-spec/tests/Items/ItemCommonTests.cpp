// What every item kind shares: the common keys, the type check, the pin
// written only when set, and empty ids accepted from documents.

#include "ChartSpec/Chart/ChartItem.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// One item kind with what the shared tests need to build and recognise it. The members are string
// literals, so the pointers stay valid for the whole run.
struct KindCase {
    // The value of "type" in documents. It also becomes the test name, so it must be unique and
    // made of characters GoogleTest accepts in names.
    const char* tag;
    // The name the kind's reader puts in its type error.
    const char* typeName;
    // The keys each kind needs besides "type", "id" and "position".
    const char* requiredMembers;
};

// A minimal item object of the kind, with `id` and the pin given.
Json minimalItem(const KindCase& kind, std::string_view type, std::string_view id)
{
    // The members come without braces, so the empty text of the rule case still parses, as an
    // empty object.
    Json item = Json::parse(std::string("{") + kind.requiredMembers + "}");
    Json out = Json::object();
    // The tag comes from the argument and not from the case, so a test can pair a kind's members
    // with a wrong tag.
    out["type"] = type;
    out["id"] = id;
    out["position"] = Json::parse(R"({"type":"absolute","x":1,"y":2})");
    // Goes in last, so a kind's member named like a common key would overwrite it.
    for (auto it = item.begin(); it != item.end(); ++it)
        out[it.key()] = it.value();
    return out;
}

class ItemKind : public ::testing::TestWithParam<KindCase> { };

TEST_P(ItemKind, ReadsWithOnlyTheRequiredKeysAndWritesTheCommonKeysFirst)
{
    const ChartItem item = decodeChartItem(minimalItem(GetParam(), GetParam().tag, "i1"));
    EXPECT_EQ(item.itemType(), GetParam().tag);
    EXPECT_EQ(item.id(), "i1");
    EXPECT_EQ(item.fields().zIndex, 0);
    EXPECT_TRUE(item.fields().visible);
    EXPECT_EQ(item.fields().position, ItemPosition::absolute(1, 2));
    // The size is absent here and is written as null further down, in contrast to the pin, which
    // has no key until it is set.
    EXPECT_EQ(item.fields().size, std::nullopt);
    EXPECT_FALSE(item.fields().positionPinned);
    const std::vector<std::string> keys = keysOf(encodeChartItem(item));
    // Guards the iterator arithmetic below: begin plus 6 would run past the end of a shorter list.
    ASSERT_GE(keys.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 6),
        (std::vector<std::string> {"type", "id", "zIndex", "visible", "position", "size"}));
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "positionPinned"), 0);
    EXPECT_TRUE(encodeChartItem(item)["size"].is_null());
    // Reading back what was written must give an equal item, so nothing a kind adds may be lost on
    // the way.
    EXPECT_EQ(decodeChartItem(encodeChartItem(item)), item);
}

TEST_P(ItemKind, WritesThePinRightAfterTheSizeOnlyWhenSet)
{
    Json object = minimalItem(GetParam(), GetParam().tag, "i1");
    object["positionPinned"] = true;
    // A size is given as well, to show that the pin follows it when it holds a value and not just
    // a null.
    object["size"] = Json::parse(R"({"type":"fill"})");
    ChartItem item = decodeChartItem(object);
    EXPECT_TRUE(item.fields().positionPinned);
    const std::vector<std::string> keys = keysOf(encodeChartItem(item));
    // Six common keys take the indexes 0 to 5, so index 6 is the first place after "size".
    EXPECT_EQ(keys[6], "positionPinned");
    // The fields come as a reference into the stored item, so this changes what the next encode
    // writes.
    item.fields().positionPinned = false;
    const std::vector<std::string> unpinned = keysOf(encodeChartItem(item));
    EXPECT_EQ(std::count(unpinned.begin(), unpinned.end(), "positionPinned"), 0);
    // A null pin reads as not pinned.
    object["positionPinned"] = nullptr;
    EXPECT_FALSE(decodeChartItem(object).fields().positionPinned);
}

TEST_P(ItemKind, TwoItemsDifferingOnlyInThePinAreUnequal)
{
    const ChartItem item = decodeChartItem(minimalItem(GetParam(), GetParam().tag, "i1"));
    ChartItem pinned = item;
    // The change is made on a copy, so the original stays unpinned for both comparisons.
    pinned.fields().positionPinned = true;
    EXPECT_NE(item, pinned);
    EXPECT_EQ(item, decodeChartItem(minimalItem(GetParam(), GetParam().tag, "i1")));
}

TEST_P(ItemKind, ItsOwnReaderChecksTheTagBeforeAnythingElse)
{
    // Wrong case, another kind's tag, and no id at all: the tag is reported.
    for (const char* found : {"Wrong", "RECT", "line"}) {
        // "line" is a real tag, and for the line kind it would be the right one.
        if (std::string_view(found) == GetParam().tag)
            continue;
        Json object = minimalItem(GetParam(), found, "i1");
        // The object now has two faults, a wrong tag and a missing id. The test passes only if the
        // tag is looked at first.
        object.erase("id");
        // The kind's own reader, as the registry calls it, picked through a sample of the kind.
        const ChartItem sample = decodeChartItem(minimalItem(GetParam(), GetParam().tag, "x"));
        const DecodingError error = decodingErrorOf([&] {
            // The sample serves for its type alone. The decay strips const and the reference from
            // the visited value's type to name the codec, which then decodes the faulty object and
            // not the sample.
            std::visit([&](const auto& kind) { (void)Codec<std::decay_t<decltype(kind)>>::decode(object, "item"); }, sample.kinds());
        });
        // For the rect case and "Wrong" this gives: dataCorrupted at type: RectItem requires
        // type="rect", got "Wrong".
        EXPECT_EQ(describe(error), std::string("dataCorrupted at type: ") + GetParam().typeName + " requires type=\"" + GetParam().tag
                + "\", got \"" + found + "\"");
    }
}

TEST_P(ItemKind, AcceptsAnEmptyIdFromADocument)
{
    // Reading is more lenient than building in code, where an empty id stops the program, as the
    // death test at the end shows.
    EXPECT_EQ(decodeChartItem(minimalItem(GetParam(), GetParam().tag, "")).id(), "");
}

TEST_P(ItemKind, TheCommonKeysFailWithTheReadersErrors)
{
    Json noPosition = minimalItem(GetParam(), GetParam().tag, "i1");
    noPosition.erase("position");
    // Annotations are the exception: without a position they sit at 0, 0, while the other kinds
    // refuse the document.
    if (std::string_view(GetParam().tag) == "annotation")
        EXPECT_EQ(decodeChartItem(noPosition).fields().position, ItemPosition::absolute(0, 0));
    else
        EXPECT_EQ(decodingErrorOf([&] { (void)decodeChartItem(noPosition); }).kind(), DecodingError::Kind::keyNotFound);
    Json badVisible = minimalItem(GetParam(), GetParam().tag, "i1");
    badVisible["visible"] = "yes";
    EXPECT_EQ(describe(decodingErrorOf([&] { (void)decodeChartItem(badVisible); })),
        R"(typeMismatch at visible: Expected a boolean for "visible" but found string.)");
    Json fractionalZ = minimalItem(GetParam(), GetParam().tag, "i1");
    // A fraction is a number of the wrong form, so it is reported as corrupted data. The text
    // given for "visible" above is a type mismatch.
    fractionalZ["zIndex"] = 1.5;
    EXPECT_EQ(decodingErrorOf([&] { (void)decodeChartItem(fractionalZ); }).kind(), DecodingError::Kind::dataCorrupted);
    Json nullZ = minimalItem(GetParam(), GetParam().tag, "i1");
    // Null counts as missing for both keys, which gives the defaults 0 and true.
    nullZ["zIndex"] = nullptr;
    nullZ["visible"] = nullptr;
    EXPECT_EQ(decodeChartItem(nullZ).fields().zIndex, 0);
    EXPECT_TRUE(decodeChartItem(nullZ).fields().visible);
}

// A new row gives its kind the whole set of shared tests. The row must list the required members,
// since the minimal item has no others. The function at the end names the tests by tag instead of
// by index, so a failure shows its kind.
INSTANTIATE_TEST_SUITE_P(Registry, ItemKind,
    ::testing::Values(KindCase {"rect", "RectItem", R"("style":{"fill":{"type":"none"},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0}})"},
        KindCase {"text", "TextItem",
            R"("text":"t","font":{"family":"a","size":12,"weight":400,"italic":false},"color":{"r":0,"g":0,"b":0})"},
        KindCase {"axis", "AxisItem", R"("axisEdge":"bottom","scaleType":"linear","domain":{"type":"auto"})"},
        KindCase {"legend", "LegendItem", R"("source":{"markId":"m","channel":"color"})"},
        KindCase {"image", "ImageItem", R"("assetId":"a")"},
        KindCase {"bar", "BarMark",
            R"("y":{"type":"field","field":"v"},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0},"series":[])"},
        KindCase {"line", "LineMark", R"("x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"series":[])"},
        KindCase {"area", "AreaMark", R"("x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"series":[])"},
        KindCase {"point", "PointMark",
            R"("x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"shape":{"type":"constant","shape":"circle"})"},
        KindCase {"cell", "CellMark",
            R"("x":{"type":"field","field":"a"},"y":{"type":"field","field":"b"},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0})"},
        KindCase {"rule", "RuleMark", ""},
        KindCase {"annotation", "AnnotationItem", R"("kind":"line","axis":"x","value":3)"},
        KindCase {"functionPlot", "FunctionPlotMark", R"("expression":"x","domain":[0,1])"}),
    [](const ::testing::TestParamInfo<KindCase>& caseInfo) { return std::string(caseInfo.param.tag); });

TEST(ItemRegistry, AnUnknownTagFailsAtType)
{
    // Tags are case-sensitive: "Rect" is unknown although "rect" is a kind.
    EXPECT_EQ(describe(decodingErrorOf([] { (void)decodeChartItem(Json::parse(R"({"type":"Rect","id":"r"})")); })),
        R"(dataCorrupted at type: Unknown ChartItem type "Rect")");
    // The three failures differ: no tag is a missing key, while a tag that is a number and a
    // document that is an array are type mismatches.
    EXPECT_EQ(decodingErrorOf([] { (void)decodeChartItem(Json::parse(R"({"id":"r"})")); }).kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(decodingErrorOf([] { (void)decodeChartItem(Json::parse(R"({"type":3})")); }).kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodingErrorOf([] { (void)decodeChartItem(Json::parse(R"([])")); }).kind(), DecodingError::Kind::typeMismatch);
}

TEST(ItemRegistry, ItemsOfDifferentKindsAreUnequal)
{
    // The marks convert to ChartItem on assignment. Both have the id "m" and the same y binding,
    // to bring the kinds themselves into the comparison.
    const ChartItem bar = BarMark("m", ChannelBinding::field("y"));
    const ChartItem line = LineMark("m", ChannelBinding::field("x"), ChannelBinding::field("y"));
    EXPECT_FALSE(chartItemsEqual(bar, line));
    EXPECT_TRUE(chartItemsEqual(bar, bar));
}

using ItemConstructorDeathTest = ::testing::Test;

// GoogleTest runs the statement of a death test in a child process and matches the text against
// its error output, so a stop there does not end the test run. Suites whose names end in DeathTest
// run before the others.
TEST(ItemConstructorDeathTest, AnEmptyIdStopsTheProgram)
{
    const auto y = ChannelBinding::field("y");
    EXPECT_DEATH(BarMark("", y), "precondition failed");
    EXPECT_DEATH(LineMark("", y, y), "precondition failed");
    EXPECT_DEATH(AreaMark("", y, y), "precondition failed");
    EXPECT_DEATH(PointMark("", y, y), "precondition failed");
    EXPECT_DEATH(CellMark("", y, y), "precondition failed");
    EXPECT_DEATH(RuleMark("", std::nullopt, std::nullopt), "precondition failed");
    EXPECT_DEATH(AxisItem("", AxisEdge::bottom, ScaleType::linear), "precondition failed");
    EXPECT_DEATH(LegendItem("", LegendSource {"m", LegendChannel::color}), "precondition failed");
    EXPECT_DEATH(TextItem("", ItemPosition::absolute(0, 0), "t", MarkLabel::defaultFont()), "precondition failed");
    EXPECT_DEATH(ImageItem("", ItemPosition::absolute(0, 0), "a", 1, 1), "precondition failed");
    // The id is fine here; it is the empty asset id that stops the program.
    EXPECT_DEATH(ImageItem("i", ItemPosition::absolute(0, 0), "", 1, 1), "precondition failed");
    // The commas inside the braces do no harm, because the call's own parentheses keep it a single
    // macro argument.
    EXPECT_DEATH(FunctionPlotMark("", "x", {0, 1}), "precondition failed");
    // A function plot's domain of three numbers is refused even with a valid id and expression.
    EXPECT_DEATH(FunctionPlotMark("f", "x", {0, 1, 2}), "precondition failed");
    // Annotations are built through a factory, which has to hold to the same rule as the
    // constructors.
    EXPECT_DEATH(AnnotationItem::line("", AnnotationAxis::x, AnnotationAnchorValue::number(1)), "precondition failed");
    EXPECT_DEATH(RectItem("", ItemPosition::absolute(0, 0), MarkStyle(FillStyle::none(), std::nullopt, {}, std::nullopt, 1)),
        "precondition failed");
}

} // namespace
