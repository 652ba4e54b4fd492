// Strokes, fonts, mark styles and mark labels.

#include "ChartSpec/Items/MarkStyle.h"
#include "ChartSpec/Support/Hashing.h"

#include "ChartSpecTestSupport.h"

#include <cmath>

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

// The width rule holds on both ways in, the constructor and the reader. A negative width in a
// document is corrected in silence and written back as 0, so such a document doesn't survive a
// round trip unchanged.
TEST(StrokeStyle, ANegativeOrNaNWidthIsStoredAsZero)
{
    const auto stroke = decoded<StrokeStyle>(R"({"color":{"r":0,"g":0,"b":0},"width":-3})");
    EXPECT_EQ(stroke.width(), 0);
    EXPECT_EQ(stroke.cap(), LineCap::butt);
    EXPECT_EQ(stroke.join(), LineJoin::miter);
    EXPECT_TRUE(stroke.dashArray().empty());
    EXPECT_EQ(encoded(stroke), R"({"color":{"r":0,"g":0,"b":0,"a":1},"width":0,"cap":"butt","join":"miter","dashArray":[]})");
    EXPECT_EQ(StrokeStyle(Color {}, -1).width(), 0);
    // NaN is neither below nor above zero, so a bare check for width < 0 would let it through. It
    // must end as 0 like a negative width.
    EXPECT_EQ(StrokeStyle(Color {}, NAN).width(), 0);
    EXPECT_EQ(StrokeStyle(Color {}, 2.5).width(), 2.5);
    // The correction covers the width alone: dash entries of 0 and -2 are kept. A null cap reads
    // like a missing one.
    EXPECT_EQ(decoded<StrokeStyle>(R"({"color":{"r":0,"g":0,"b":0},"width":1,"cap":null,"dashArray":[4,0,-2]})").dashArray(),
        (std::vector<double> {4, 0, -2}));
    EXPECT_EQ(decodingErrorOf<StrokeStyle>(R"({"color":{"r":0,"g":0,"b":0},"width":1,"join":"Round"})").kind(),
        DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingErrorOf<StrokeStyle>(R"({"color":{"r":0,"g":0,"b":0}})").kind(), DecodingError::Kind::keyNotFound);
    // Two strokes built separately from equal values must hash alike, as hashed containers require
    // of equal keys.
    EXPECT_EQ(hashValue(StrokeStyle(Color::srgb(1, 0, 0), 1)), hashValue(StrokeStyle(Color::srgb(1, 0, 0), 1)));
}

TEST(Font, WeightsAreTheNineHundreds)
{
    EXPECT_EQ(decoded<Font>(R"({"family":"a","size":12,"weight":700,"italic":true})").weight, FontWeight::w700);
    // The three values lie between two steps, above the range and below it. They go into the text
    // without quotes, so it is the number that is refused and not its type.
    for (const char* weight : {"750", "1000", "0"}) {
        const std::string text = std::string(R"({"family":"a","size":12,"weight":)") + weight + R"(,"italic":false})";
        EXPECT_EQ(decodingErrorOf<Font>(text).kind(), DecodingError::Kind::dataCorrupted) << weight;
    }
    EXPECT_EQ(encoded(Font {"a", 12, FontWeight::w300, false}), R"({"family":"a","size":12,"weight":300,"italic":false})");
    // Here italic is missing. A font has no defaults of its own when read, so each of its four
    // members must be present when a font object is given.
    EXPECT_EQ(decodingErrorOf<Font>(R"({"family":"a","size":12,"weight":400})").kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(fontWeightFromRawValue(900), FontWeight::w900);
    // A weight between two steps gives no result and is not rounded to a neighbour.
    EXPECT_EQ(fontWeightFromRawValue(450), std::nullopt);
    // A cheap guard on the shared family list; its full text is compared in the MarkLabel test
    // below.
    EXPECT_EQ(Font::defaultFamily.size(), 68u);
}

// The opacity is raw JSON text that the test pastes into the document, so "null" means the JSON
// null. An empty text leaves the key out altogether.
struct OpacityCase {
    const char* opacity;
    double expected;
};

class MarkStyleOpacity : public ::testing::TestWithParam<OpacityCase> { };

TEST_P(MarkStyleOpacity, IsClampedIntoZeroToOneOnReading)
{
    std::string text = R"({"fill":{"type":"none"},"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0})";
    if (*GetParam().opacity)
        text += std::string(R"(,"opacity":)") + GetParam().opacity;
    text += "}";
    // Comparing doubles exactly works here: clamped results are exactly 0 or 1, and 0.4 in the
    // document parses to the same double as the literal.
    EXPECT_EQ(decoded<MarkStyle>(text).opacity(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, MarkStyleOpacity,
    ::testing::Values(OpacityCase {"1.7", 1}, OpacityCase {"-0.2", 0}, OpacityCase {"", 1}, OpacityCase {"null", 1},
        OpacityCase {"0.4", 0.4}));

TEST(MarkStyle, ConstructorClampsAndJsonWritesNullsForNone)
{
    // The constructor applies the same limits as the reader: 3 becomes 1 and -1 becomes 0.
    EXPECT_EQ(MarkStyle(FillStyle::none(), std::nullopt, {}, std::nullopt, 3).opacity(), 1);
    EXPECT_EQ(MarkStyle(FillStyle::none(), std::nullopt, {}, std::nullopt, -1).opacity(), 0);
    EXPECT_EQ(encoded(MarkStyle(FillStyle::none(), std::nullopt, {}, std::nullopt, 0.5)),
        R"({"fill":{"type":"none"},"stroke":null,"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0},"shadow":null,"opacity":0.5})");
    // This document lacks the corners and the next one the fill, so both keys are shown to be
    // required separately.
    EXPECT_EQ(decodingErrorOf<MarkStyle>(R"({"fill":{"type":"none"}})").kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(decodingErrorOf<MarkStyle>(R"({"cornerRadius":{"topLeft":0,"topRight":0,"bottomRight":0,"bottomLeft":0}})").kind(),
        DecodingError::Kind::keyNotFound);
}

TEST(TextBinding, ReadsOnlyTheKeysOfItsCase)
{
    const auto field = decoded<TextBinding>(R"({"type":"field","field":"Sales"})");
    EXPECT_EQ(field, TextBinding::field("Sales", TickFormat::automatic()));
    EXPECT_EQ(encoded(field), R"({"type":"field","field":"Sales","format":{"type":"automatic"}})");
    EXPECT_EQ(*field.fieldName(), "Sales");
    // The stray field key belongs to the other case. It is ignored on reading and doesn't return
    // when the binding is written.
    const auto constant = decoded<TextBinding>(R"({"type":"constant","text":"hi","field":"Sales"})");
    EXPECT_EQ(constant, TextBinding::constant("hi"));
    EXPECT_EQ(encoded(constant), R"({"type":"constant","text":"hi"})");
    // fieldName() gives a pointer that is null for constant text, so callers must test it before
    // dereferencing.
    EXPECT_EQ(constant.fieldName(), nullptr);
    EXPECT_EQ(decodingErrorOf<TextBinding>(R"({"type":"constant"})").kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(decodingErrorOf<TextBinding>(R"({"type":"label","text":"x"})").kind(), DecodingError::Kind::dataCorrupted);
}

TEST(LabelPlacement, OnlyTheAnchorIsRequired)
{
    EXPECT_EQ(decoded<LabelPlacement>(R"({"anchor":"top"})"), (LabelPlacement {Anchor::top, false, 0, 0}));
    EXPECT_EQ(encoded(LabelPlacement {Anchor::top, false, 0, 0}), R"({"anchor":"top","inside":false,"offsetX":0,"offsetY":0})");
    EXPECT_EQ(decodingErrorOf<LabelPlacement>(R"({"inside":true})").kind(), DecodingError::Kind::keyNotFound);
}

// The members are pasted straight after the text member, which is why each non-empty one starts
// with a comma.
struct LabelFontCase {
    const char* members;
    double size;
};

class MarkLabelFont : public ::testing::TestWithParam<LabelFontCase> { };

TEST_P(MarkLabelFont, TheEarlierSingleSizeIsReadOnlyWithoutAFont)
{
    const auto label = decoded<MarkLabel>(std::string(R"({"text":{"type":"constant","text":"x"})") + GetParam().members + "}");
    EXPECT_EQ(label.font.size, GetParam().size);
    // The keys are the same for each row: a label read from fontSize is written with a full font,
    // so the older key doesn't come back.
    const std::vector<std::string> keys = keysOf(encodeValue(label));
    EXPECT_EQ(keys, (std::vector<std::string> {"text", "placement", "font", "color", "opacity", "rotation"}));
}

// Without either key the size is 11. A null font counts as missing, so fontSize 14 still applies,
// and a null fontSize falls back to 11. When both are given the font wins: 20 is kept and 9 is
// ignored.
INSTANTIATE_TEST_SUITE_P(Documents, MarkLabelFont,
    ::testing::Values(LabelFontCase {"", 11}, LabelFontCase {R"(,"fontSize":14)", 14}, LabelFontCase {R"(,"font":null,"fontSize":14)", 14},
        LabelFontCase {R"(,"fontSize":null)", 11},
        LabelFontCase {R"(,"font":{"family":"a","size":20,"weight":400,"italic":false},"fontSize":9)", 20}));

TEST(MarkLabel, DefaultsAndAnUnclampedOpacity)
{
    const auto label = decoded<MarkLabel>(R"({"text":{"type":"constant","text":"x"},"fontSize":14})");
    // fontSize replaces just the size; family and weight 500 come from the default label font.
    EXPECT_EQ(label.font, (Font {std::string(Font::defaultFamily), 14, FontWeight::w500, false}));
    EXPECT_EQ(label.placement, std::nullopt);
    EXPECT_EQ(label.color, std::nullopt);
    EXPECT_EQ(encodeValue(label).count("fontSize"), 0u);
    // A label keeps opacity 2, while a MarkStyle would turn it into 1.
    EXPECT_EQ(decoded<MarkLabel>(R"({"text":{"type":"constant","text":"x"},"opacity":2})").opacity, 2);
    EXPECT_EQ(encoded(MarkLabel {TextBinding::constant("x")}),
        R"({"text":{"type":"constant","text":"x"},"placement":null,"font":{"family":"-apple-system, BlinkMacSystemFont, 'Segoe UI', system-ui, sans-serif","size":11,"weight":500,"italic":false},"color":null,"opacity":1,"rotation":0})");
    EXPECT_EQ(decodingErrorOf<MarkLabel>(R"({"opacity":1})").kind(), DecodingError::Kind::keyNotFound);
}

} // namespace
