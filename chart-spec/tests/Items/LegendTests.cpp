/*
 * Pins how a legend item goes to and from JSON and which values the reader lets through. One
 * minimal document is the base: tests decode it as it stands, or parse it, change single keys and
 * decode the result. Successful reads are compared with constructed values or single fields,
 * failed ones by the error's text, kind or path.
 */
#include "ChartSpec/Items/LegendItem.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

constexpr const char* minimalLegend
    = R"({"type":"legend","id":"L1","position":{"type":"absolute","x":4,"y":4},"source":{"markId":"M1","channel":"color"}})";

TEST(LegendItem, ANewLegendWritesEveryKeyWithItsDefault)
{
    const LegendItem legend("L1", LegendSource {"M1", LegendChannel::color});
    // The whole text is compared, so key order counts as much as the values, and unset members
    // such as size and title must appear as null instead of being left out.
    EXPECT_EQ(encoded(legend),
        R"({"type":"legend","id":"L1","zIndex":0,"visible":true,"position":{"type":"relative","anchor":"topRight","offsetX":-16,"offsetY":16},"size":null,"source":{"markId":"M1","channel":"color"},"title":null,"orientation":"vertical","entryOrder":"auto","labelOverrides":{},"hiddenValues":[],"maxEntries":0,"symbolKind":"auto","style":{"titleColor":{"r":0,"g":0,"b":0,"a":0.85},"titleFontSize":12,"titleFontFamily":"-apple-system, BlinkMacSystemFont, 'Segoe UI', system-ui, sans-serif","labelColor":{"r":0,"g":0,"b":0,"a":0.65},"labelFontSize":11,"labelFontFamily":"-apple-system, BlinkMacSystemFont, 'Segoe UI', system-ui, sans-serif","symbolSize":12,"symbolSpacing":6,"itemSpacing":6,"padding":8,"backgroundColor":null,"borderColor":null,"borderWidth":1,"cornerRadius":4,"gradientLength":120,"gradientThickness":12,"gradientCornerRadius":{"topLeft":2,"topRight":2,"bottomRight":2,"bottomLeft":2},"tickCount":5}})");
}

TEST(LegendItem, AMinimalDocumentReadsAsANewLegendButForThePosition)
{
    LegendItem expected("L1", LegendSource {"M1", LegendChannel::color});
    // The constructor anchors the legend relative to topRight with offsets -16 and 16, while the
    // document says absolute 4, 4. With that one member aligned, the omitted keys must equal the
    // constructor's defaults.
    expected.position = ItemPosition::absolute(4, 4);
    EXPECT_EQ(decoded<LegendItem>(minimalLegend), expected);
}

TEST(LegendStyle, MissingOrNullKeysKeepTheirDefaults)
{
    EXPECT_EQ(decoded<LegendStyle>("{}"), LegendStyle {});
    const auto padded = decoded<LegendStyle>(R"({"padding":20})");
    EXPECT_EQ(padded.padding, 20);
    EXPECT_EQ(padded.symbolSize, 12);
    // Null has two outcomes here: borderColor can be empty and stays so, while titleColor falls
    // back to black at 0.85.
    const auto nulls = decoded<LegendStyle>(R"({"borderColor":null,"titleColor":null})");
    EXPECT_EQ(nulls.borderColor, std::nullopt);
    EXPECT_EQ(nulls.titleColor, Color::srgb(0, 0, 0, 0.85));
    // An explicit 0 is a value, not a missing key, so it must not turn into the default of 5.
    EXPECT_EQ(decoded<LegendStyle>(R"({"tickCount":0})").tickCount, 0);
}

TEST(LegendItem, NothingIsCheckedButTheShapeOfTheJson)
{
    Json object = Json::parse(minimalLegend);
    object["maxEntries"] = -3;
    object["style"] = nullptr;
    const auto legend = decodeValue<LegendItem>(object);
    EXPECT_EQ(legend.maxEntries, -3);
    EXPECT_EQ(legend.style, LegendStyle {});
    // The object still carries the -3 and the null style, both accepted above, so the error can
    // name orientation alone.
    object["orientation"] = "diagonal";
    EXPECT_EQ(describe(decodingErrorOf([&] { (void)decodeValue<LegendItem>(object); })),
        "dataCorrupted at orientation: Cannot initialize LegendOrientation from invalid String value diagonal");
    Json capital = Json::parse(minimalLegend);
    // The type tag is compared with its case, so a capital letter is enough for a refusal.
    capital["type"] = "Legend";
    EXPECT_EQ(describe(decodingErrorOf([&] { (void)decodeValue<LegendItem>(capital); })),
        R"(dataCorrupted at type: LegendItem requires type="legend", got "Legend")");
    Json noChannel = Json::parse(minimalLegend);
    noChannel["source"].erase("channel");
    EXPECT_EQ(decodingErrorOf([&] { (void)decodeValue<LegendItem>(noChannel); }).kind(), DecodingError::Kind::keyNotFound);
}

TEST(LegendItem, HiddenValuesCompareInOrderButOverridesAsAMap)
{
    Json a = Json::parse(minimalLegend);
    Json b = Json::parse(minimalLegend);
    a["hiddenValues"] = Json::parse(R"(["x","y"])");
    b["hiddenValues"] = Json::parse(R"(["y","x"])");
    EXPECT_NE(decodeValue<LegendItem>(a), decodeValue<LegendItem>(b));
    // Makes the lists equal, so that the next comparison depends on the overrides alone.
    a["hiddenValues"] = b["hiddenValues"];
    a["labelOverrides"] = Json::parse(R"({"x":"X","y":"Y"})");
    b["labelOverrides"] = Json::parse(R"({"y":"Y","x":"X"})");
    EXPECT_EQ(decodeValue<LegendItem>(a), decodeValue<LegendItem>(b));
    // The keys come out as x, y although b listed y first, so the text written doesn't depend on
    // the order read.
    EXPECT_EQ(encodeValue(decodeValue<LegendItem>(b))["labelOverrides"].dump(), R"({"x":"X","y":"Y"})");
    // The number replaces the whole map, and the error path must lead to the entry, not just to
    // the map.
    b["labelOverrides"] = Json::parse(R"({"x":1})");
    EXPECT_EQ(pathOf(decodingErrorOf([&] { (void)decodeValue<LegendItem>(b); })), "labelOverrides.x");
}

} // namespace
