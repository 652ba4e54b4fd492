// Rectangle, text, image and function-plot items.

#include "ChartSpec/Chart/ChartItem.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// Carries just the two members a mark style can't do without, fill and corners. Stroke, shadow and
// opacity are left to their defaults, and the colour has no alpha.
constexpr const char* styleJson
    = R"({"fill":{"type":"solid","color":{"r":1,"g":0,"b":0}},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0}})";

TEST(RectItem, ReadsWithDefaultsAndWritesEveryCommonKey)
{
    // The first literal is wrapped in a std::string because two character pointers can't be added
    // with +.
    const auto rect = decoded<RectItem>(std::string(R"({"type":"rect","id":"r1","position":{"type":"absolute","x":1,"y":2},"style":)")
        + styleJson + "}");
    EXPECT_EQ(rect.zIndex, 0);
    // The document had no zIndex, visible or size, but writing must produce them, with the item's
    // own key after the common ones.
    EXPECT_EQ(keysOf(encodeValue(rect)), (std::vector<std::string> {"type", "id", "zIndex", "visible", "position", "size", "style"}));
    // Unlike the common keys, style has no default, so leaving it out is an error at the top
    // level.
    EXPECT_EQ(describe(decodingErrorOf<RectItem>(R"({"type":"rect","id":"r1","position":{"type":"absolute","x":1,"y":2}})")),
        R"(keyNotFound at : No value associated with key "style".)");
    EXPECT_TRUE(ChartItem(rect).referencedFields().empty());
}

TEST(TextItem, ReadsTheOptionalKeysAsTheirDefaults)
{
    const auto text = decoded<TextItem>(
        R"({"type":"text","id":"t","position":{"type":"absolute","x":0,"y":0},"text":"Hi","font":{"family":"f","size":12,"weight":400,"italic":false},"color":{"r":0,"g":0,"b":0},"rotation":null,"alignment":null})");
    // Null rotation and alignment and the absent verticalAlignment must all equal what the
    // constructor sets, as must the document's black.
    EXPECT_EQ(text, TextItem("t", ItemPosition::absolute(0, 0), "Hi", Font {"f", 12, FontWeight::w400, false}));
    EXPECT_EQ(keysOf(encodeValue(text)),
        (std::vector<std::string> {"type", "id", "zIndex", "visible", "position", "size", "text", "font", "color", "alignment", "rotation",
            "verticalAlignment"}));
    TextItem turned = text;
    // Negative zero equals zero as a double but has other bits, so a comparison by bytes or by
    // text would see a difference here. The step to 10 below shows that rotation does take part in
    // the comparison.
    turned.rotation = -0.0;
    EXPECT_EQ(turned, text);
    turned.rotation = 10;
    EXPECT_NE(turned, text);
    EXPECT_EQ(decodingErrorOf<TextItem>(
                  R"({"type":"text","id":"t","position":{"type":"absolute","x":0,"y":0},"text":"Hi","font":{"family":"f","size":12,"weight":400,"italic":false},"color":{"r":0,"g":0,"b":0},"alignment":"Center"})")
                  .kind(),
        DecodingError::Kind::dataCorrupted);
}

TEST(ImageItem, DefaultsAndUnvalidatedValues)
{
    const auto image = decoded<ImageItem>(R"({"type":"image","id":"i","position":{"type":"absolute","x":0,"y":0},"assetId":"a"})");
    EXPECT_EQ(image.naturalWidth, 0);
    EXPECT_EQ(image.style, ImageStyle {});
    EXPECT_EQ(encodeValue(image)["style"].dump(), R"({"opacity":1,"fit":"contain","cornerRadius":0})");
    EXPECT_EQ(decoded<ImageStyle>(R"({"fit":"cover"})"), (ImageStyle {1, ImageFit::cover, 0}));
    // Image styles keep what the document says: opacity 3 and radius -2 come back as they are,
    // whereas a MarkStyle clamps its opacity on reading.
    EXPECT_EQ(decoded<ImageStyle>(R"({"opacity":3,"cornerRadius":-2})"), (ImageStyle {3, ImageFit::contain, -2}));
    EXPECT_EQ(decodingErrorOf<ImageStyle>(R"({"fit":"Cover"})").kind(), DecodingError::Kind::dataCorrupted);
    // An empty id and an empty assetId pass as well, since the reader asks for the keys and not
    // for usable content.
    EXPECT_EQ(decoded<ImageItem>(R"({"type":"image","id":"","position":{"type":"absolute","x":0,"y":0},"assetId":""})").assetId, "");
    ImageItem faded = image;
    faded.style.opacity = 0.5;
    EXPECT_NE(faded, image);
}

TEST(FunctionPlotMark, DefaultsAndAnyDomainLengthFromADocument)
{
    const auto plot = decoded<FunctionPlotMark>(
        R"({"type":"functionPlot","id":"f","position":{"type":"absolute","x":0,"y":0},"expression":"x","domain":[1]})");
    FunctionPlotMark expected("f", "x", {-3, 3});
    // The reader accepts a domain of one number, so code that takes the two ends must check the
    // length first. The expected plot gets the same single element after construction.
    expected.domain = {1};
    EXPECT_EQ(plot, expected);
    EXPECT_EQ(plot.sampleCount, 200);
    EXPECT_EQ(plot.curve, CurveType::monotone);
    EXPECT_EQ(encodeValue(plot)["stroke"].dump(), R"({"type":"constant","color":{"r":0.1,"g":0.1,"b":0.1,"a":1}})");
    // Spelling counts for plotStyle: the capital letter makes the value corrupt instead of falling
    // back to a default.
    EXPECT_EQ(decodingErrorOf<FunctionPlotMark>(
                  R"({"type":"functionPlot","id":"f","position":{"type":"absolute","x":0,"y":0},"expression":"x","domain":[0,1],"plotStyle":"Area"})")
                  .kind(),
        DecodingError::Kind::dataCorrupted);
    FunctionPlotMark bound = plot;
    // The fill names a field, yet a function plot reports no referenced fields, unlike a bar or an
    // area with such a fill.
    bound.fill = ColorBinding::field("f", ColorScaleSpec(ColorScaleKind::ordinal, {Color {}, Color::srgb(1, 1, 1)}));
    EXPECT_TRUE(ChartItem(bound).referencedFields().empty());
    FunctionPlotMark denser = plot;
    denser.sampleCount = 400;
    EXPECT_NE(denser, plot);
}

} // namespace
