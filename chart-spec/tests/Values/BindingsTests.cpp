/*
 * Drives the binding values through JSON in both directions. Most tests decode a short text,
 * compare the result with one built by a factory function, then encode a value and compare the
 * exact text, so key order and written defaults are part of what is checked. Bad input is tested
 * twice over: a document that breaks a rule must produce a DecodingError with a certain kind or
 * path, while the same mistake made in code must end the process. The shared helpers decoded,
 * encoded, decodingErrorOf, describe and pathOf carry the values between these steps.
 */
#include "ChartSpec/Values/Bindings.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

TEST(LiteralValue, ReadsANumberFirstThenAText)
{
    // The JSON type decides the case, not the content: 5 without quotes is a number, while "5" in
    // quotes stays a string and is not parsed into one.
    EXPECT_EQ(decoded<LiteralValue>("5"), LiteralValue::number(5));
    EXPECT_EQ(decoded<LiteralValue>(R"("5")"), LiteralValue::string("5"));
    for (const char* bad : {"true", "null", "[]", "{}"}) {
        // Each of these is valid JSON of a type that is neither number nor string, so the error
        // must be the combined one and not that of the last attempt.
        const DecodingError error = decodingErrorOf<LiteralValue>(bad);
        EXPECT_EQ(error.kind(), DecodingError::Kind::typeMismatch) << bad;
        EXPECT_STREQ(error.what(), "Expected number or string for LiteralValue") << bad;
    }
}

TEST(ChannelBinding, WritesOnlyTheKeysOfItsCase)
{
    // The type key selects which other keys matter. Here it is "value", so the stray field key
    // neither fails the read nor survives into the text written below.
    const auto text = decoded<ChannelBinding>(R"({"type":"value","value":"total","field":"ignored"})");
    EXPECT_EQ(text, ChannelBinding::value("total"));
    EXPECT_EQ(encoded(text), R"({"type":"value","value":"total"})");
    EXPECT_EQ(encoded(ChannelBinding::field("a")), R"({"type":"field","field":"a"})");
    // fieldName returns a pointer, which is null for a binding that is not tied to a field;
    // callers have to test it before dereferencing.
    EXPECT_EQ(*ChannelBinding::field("a").fieldName(), "a");
    EXPECT_EQ(ChannelBinding::value(1.0).fieldName(), nullptr);
    // A known type with its key missing is keyNotFound, whereas an unknown type word is
    // dataCorrupted.
    EXPECT_EQ(decodingErrorOf<ChannelBinding>(R"({"type":"field"})").kind(), DecodingError::Kind::keyNotFound);
    EXPECT_EQ(decodingErrorOf<ChannelBinding>(R"({"type":"column","field":"a"})").kind(), DecodingError::Kind::dataCorrupted);
}

// One range as raw JSON text, with whether a NumberBinding holding it must decode.
struct RangeCase {
    const char* range;
    bool reads;
};

class NumberBindingRange : public ::testing::TestWithParam<RangeCase> { };

TEST_P(NumberBindingRange, MustBeTwoNumbersMinimumFirst)
{
    // The range text is spliced in unquoted, so "[2, 1]" yields
    // {"type":"field","field":"f","range":[2, 1]} and the range is the one part that differs
    // between cases.
    const std::string text = std::string(R"({"type":"field","field":"f","range":)") + GetParam().range + "}";
    if (GetParam().reads) {
        EXPECT_NO_THROW((void)decoded<NumberBinding>(text));
        // An accepted range has no error to look at, so the case ends before the error is fetched.
        return;
    }
    const DecodingError error = decodingErrorOf<NumberBinding>(text);
    // A wrong number of elements and a reversed pair share one message, reported at the range key
    // and not at an element.
    EXPECT_EQ(describe(error), "dataCorrupted at range: NumberBinding range must be [min, max]");
}

// Equal ends such as [3, 3] are allowed, so the rule is minimum <= maximum. One, three or no
// elements fail on count, and [2, 1] fails on order.
INSTANTIATE_TEST_SUITE_P(Ranges, NumberBindingRange,
    ::testing::Values(RangeCase {"[0, 1]", true}, RangeCase {"[3, 3]", true}, RangeCase {"[1]", false},
        RangeCase {"[0, 1, 2]", false}, RangeCase {"[2, 1]", false}, RangeCase {"[]", false}));

TEST(NumberBinding, CasesRoundTrip)
{
    EXPECT_EQ(decoded<NumberBinding>(R"({"type":"field","field":"f","range":[0,1]})"), NumberBinding::field("f", 0, 1));
    // Whole doubles are written without a fraction: 2 comes out as 2 and not 2.0, while 0.5 keeps
    // its digits.
    EXPECT_EQ(encoded(NumberBinding::field("f", 0.5, 2)), R"({"type":"field","field":"f","range":[0.5,2]})");
    EXPECT_EQ(encoded(NumberBinding::constant(0.8)), R"({"type":"constant","value":0.8})");
    EXPECT_EQ(decoded<NumberBinding>(R"({"type":"constant","value":0.8})"), NumberBinding::constant(0.8));
}

TEST(NumberBindingDeathTest, AReversedRangeInCodeStopsTheProgram)
{
    // The reversed pair that is a catchable DecodingError in a document is a broken precondition
    // in code. EXPECT_DEATH runs the call in a child process and matches the text against its
    // stderr.
    EXPECT_DEATH((void)NumberBinding::field("f", 2, 1), "precondition failed");
}

TEST(ShapeBinding, ABareShapeNameIsTheFirstFormatAndRefused)
{
    // A bare string gets dataCorrupted with a message of its own, not the typeMismatch that Color
    // reports for a string in place of an object.
    const DecodingError error = decodingErrorOf<ShapeBinding>(R"("circle")");
    EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_STREQ(error.what(),
        "ShapeBinding: expected an object \u2014 legacy shape strings are upgraded by ChartSpecMigration.migrate(_:)");
    EXPECT_EQ(decoded<ShapeBinding>(R"({"type":"constant","shape":"circle"})"), ShapeBinding::constant(PointShape::circle));
}

TEST(ShapeBinding, AFieldBindingNeedsShapesButNotADomain)
{
    // An empty domain is accepted, but an empty range is refused because a field binding needs at
    // least one shape to hand out.
    EXPECT_EQ(decoded<ShapeBinding>(R"({"type":"field","field":"f","domain":[],"range":["square"]})"),
        ShapeBinding::field("f", {}, {PointShape::square}));
    EXPECT_EQ(describe(decodingErrorOf<ShapeBinding>(R"({"type":"field","field":"f","domain":["a"],"range":[]})")),
        "dataCorrupted at range: ShapeBinding: field range must be non-empty");
    // Shape names are matched with their case, so "Circle" is not "circle", and the error points
    // to the shape key.
    EXPECT_EQ(describe(decodingErrorOf<ShapeBinding>(R"({"type":"constant","shape":"Circle"})")),
        "dataCorrupted at shape: Cannot initialize PointShape from invalid String value Circle");
    EXPECT_EQ(encoded(ShapeBinding::field("f", {"a"}, {PointShape::cross})),
        R"({"type":"field","field":"f","domain":["a"],"range":["cross"]})");
}

TEST(ColorScaleSpec, ReadingAcceptsFewerThanTwoColoursAndWritesANullDomain)
{
    // One colour is enough when reading, although the constructor demands two. Code that uses a
    // decoded scale therefore has to cope with a range of size 1.
    const auto scale = decoded<ColorScaleSpec>(R"({"kind":"sequential","range":[{"r":1,"g":0,"b":0}]})");
    EXPECT_EQ(scale.range.size(), 1u);
    EXPECT_EQ(scale.domain, std::nullopt);
    // An absent domain is written as an explicit null after the range, and the colour gains the
    // alpha of 1 that it was given on reading.
    EXPECT_EQ(encoded(scale), R"({"kind":"sequential","range":[{"r":1,"g":0,"b":0,"a":1}],"domain":null})");
    // The missing b key is reported at the object that lacks it, so the path ends at the array
    // element range[0].
    EXPECT_EQ(pathOf(decodingErrorOf<ColorScaleSpec>(R"({"kind":"ordinal","range":[{"r":1,"g":0}]})")), "range[0]");
}

TEST(ColorScaleSpecDeathTest, FewerThanTwoColoursInCodeStopTheProgram)
{
    EXPECT_DEATH(ColorScaleSpec(ColorScaleKind::ordinal, {Color::srgb(1, 0, 0)}), "precondition failed");
}

TEST(ColorBinding, CasesAndStrayKeys)
{
    // The field key belongs to another case. It is dropped on reading, so this value equals a
    // plain constant and writes no field key.
    const auto constant = decoded<ColorBinding>(R"({"type":"constant","color":{"r":1,"g":0,"b":0},"field":"x"})");
    EXPECT_EQ(constant, ColorBinding::constant(Color::srgb(1, 0, 0)));
    EXPECT_EQ(encoded(constant), R"({"type":"constant","color":{"r":1,"g":0,"b":0,"a":1}})");
    // Two colours are the fewest the scale constructor accepts; with one, this line would end the
    // test program.
    const ColorBinding field = ColorBinding::field("f", ColorScaleSpec(ColorScaleKind::ordinal, {Color {}, Color::srgb(1, 1, 1)}));
    EXPECT_EQ(decoded<ColorBinding>(encoded(field)), field);
    EXPECT_NE(field, constant);
    const ColorBinding gradient = ColorBinding::gradient(GradientSpec::linear(Color {}, Color::srgb(1, 1, 1)));
    EXPECT_EQ(decoded<ColorBinding>(encoded(gradient)), gradient);
    // A gradient binding has no field, so its name pointer is null as it is for a constant value
    // in ChannelBinding.
    EXPECT_EQ(gradient.fieldName(), nullptr);
    // A field name alone does not make a colour binding, because the colour scale has no default.
    EXPECT_EQ(decodingErrorOf<ColorBinding>(R"({"type":"field","field":"f"})").kind(), DecodingError::Kind::keyNotFound);
}

} // namespace
