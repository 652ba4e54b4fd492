/*
 * Checks how axis domains, tick counts, grids and scale types are read and written. Domains and
 * tick counts pick their members by a type key and accept values that make little sense, such as a
 * minimum above the maximum, so code that uses them has to deal with these. A grid fills in
 * defaults and leaves out its overflow when that is zero.
 */
#include "ChartSpec/Values/Scales.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

TEST(DomainSpec, CasesRoundTripWithoutValidation)
{
    // A domain from 5 to 1 and an empty value list both read without error, unlike the range of a
    // NumberBinding, which must be ascending.
    EXPECT_EQ(decoded<DomainSpec>(R"({"type":"fixed","min":5,"max":1})"), DomainSpec::fixed(5, 1));
    EXPECT_EQ(decoded<DomainSpec>(R"({"type":"values","values":[]})"), DomainSpec::values({}));
    EXPECT_EQ(encoded(DomainSpec::values({LiteralValue::string("a"), LiteralValue::number(2.5)})),
        R"({"type":"values","values":["a",2.5]})");
    EXPECT_EQ(encoded(DomainSpec::automatic()), R"({"type":"auto"})");
    EXPECT_EQ(encoded(DomainSpec::nice()), R"({"type":"nice"})");
    EXPECT_EQ(decodingErrorOf<DomainSpec>(R"({"type":"fixed","min":1})").kind(), DecodingError::Kind::keyNotFound);
    // The literal true is neither number nor string, and the path gives its index within the list.
    EXPECT_EQ(pathOf(decodingErrorOf<DomainSpec>(R"({"type":"values","values":[1,true]})")), "values[1]");
}

TEST(TickCount, AutoDefaultsToEightyPixelsAndCountsAreIntegers)
{
    // The density may be left out and becomes 80; writing always states it.
    EXPECT_EQ(decoded<TickCount>(R"({"type":"auto"})"), TickCount::defaultCount());
    EXPECT_EQ(encoded(TickCount::defaultCount()), R"({"type":"auto","maxDensityPx":80})");
    // The sign of a count is not checked, so -2 survives reading.
    EXPECT_EQ(decoded<TickCount>(R"({"type":"fixed","count":-2})"), TickCount::fixed(-2));
    EXPECT_EQ(encoded(TickCount::fixed(5)), R"({"type":"fixed","count":5})");
    // 2.5 is a JSON number but not a whole one, so the kind is dataCorrupted and not typeMismatch.
    EXPECT_EQ(decodingErrorOf<TickCount>(R"({"type":"fixed","count":2.5})").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingErrorOf<TickCount>(R"({"type":"fixed"})").kind(), DecodingError::Kind::keyNotFound);
}

TEST(Grid, OverflowIsWrittenOnlyWhenASideIsNotZero)
{
    const auto grid = decoded<Grid>(R"({"color":{"r":0,"g":0,"b":0,"a":0.5}})");
    EXPECT_EQ(grid.width, 1);
    EXPECT_TRUE(grid.dashArray.empty());
    EXPECT_EQ(grid.overflow, EdgeInsets::zero());
    // Width and dashArray are written even at their defaults, whereas a zero overflow leaves no
    // key behind.
    EXPECT_EQ(encoded(grid), R"({"color":{"r":0,"g":0,"b":0,"a":0.5},"width":1,"dashArray":[]})");
    Grid overflowing = grid;
    // One side other than 0 is enough for the key to appear, and it comes last.
    overflowing.overflow.left = 4;
    EXPECT_EQ(decoded<Grid>(encoded(overflowing)), overflowing);
    EXPECT_EQ(keysOf(encodeValue(overflowing)).back(), "overflow");
    EXPECT_EQ(Grid::defaultGrid(), (Grid {Color::srgb(0, 0, 0, 0.08), 1, {}, EdgeInsets::zero()}));
    // Colour is the one member here without a default.
    EXPECT_EQ(decodingErrorOf<Grid>(R"({"width":1})").kind(), DecodingError::Kind::keyNotFound);
}

TEST(ScaleType, SixCasesInOrder)
{
    std::vector<std::string> texts;
    // Collecting the raw texts checks the order of the cases and their JSON spelling in a single
    // comparison.
    for (const ScaleType type : allCases<ScaleType>())
        texts.emplace_back(rawValue(type));
    EXPECT_EQ(texts, (std::vector<std::string> {"linear", "log", "time", "band", "ordinal", "point"}));
}

} // namespace
