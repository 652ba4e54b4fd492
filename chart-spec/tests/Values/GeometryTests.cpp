/*
 * Tests the small geometry types: corner radii, insets, item positions and sizes, anchors, points
 * and plain sizes. The main theme is where negative numbers are corrected. CornerRadii and
 * SizeSpec clamp in their constructors but keep what a document says, whereas ItemSize yields 0
 * for negative sides on reading as well. The positions and sizes that come in several cases read
 * and write just the members belonging to their type key.
 */
#include "ChartSpec/Support/Hashing.h"
#include "ChartSpec/Values/Geometry.h"

#include "ChartSpecTestSupport.h"

#include <cmath>

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

TEST(CornerRadii, ConstructorsClampButReadingKeepsWhatIsWritten)
{
    EXPECT_EQ(CornerRadii::uniform(-3), CornerRadii::zero());
    // Negative and NaN corners both become 0. The expected value is built with unclamped, so the
    // comparison does not depend on the clamping under test.
    EXPECT_EQ(CornerRadii(-1, NAN, 2, 3), CornerRadii::unclamped(0, 0, 2, 3));
    const auto decodedRadii = decoded<CornerRadii>(R"({"topLeft":-3,"topRight":1,"bottomRight":2,"bottomLeft":3})");
    // A decoded radius can be negative, and it is written back unchanged, so code that draws with
    // these values cannot assume they are at least 0.
    EXPECT_EQ(decodedRadii.topLeft, -3);
    EXPECT_EQ(encoded(decodedRadii), R"({"topLeft":-3,"topRight":1,"bottomRight":2,"bottomLeft":3})");
    EXPECT_TRUE(CornerRadii::uniform(2).isUniform());
    EXPECT_FALSE(CornerRadii(0, 3, 3, 0).isUniform());
    // isZero compares by value, so -0.0 counts as zero despite its sign bit.
    EXPECT_TRUE(CornerRadii::unclamped(-0.0, 0, 0, 0).isZero());
}

TEST(CornerRadii, EveryCornerIsRequiredAndNumeric)
{
    EXPECT_EQ(describe(decodingErrorOf<CornerRadii>(R"({"topLeft":1,"topRight":1,"bottomRight":1})")),
        R"(keyNotFound at : No value associated with key "bottomLeft".)");
    // A corner set to null is reported at its own key, while a missing corner is reported at the
    // enclosing object with an empty path.
    EXPECT_EQ(pathOf(decodingErrorOf<CornerRadii>(R"({"topLeft":null,"topRight":1,"bottomRight":1,"bottomLeft":1})")), "topLeft");
    EXPECT_EQ(decodingErrorOf<CornerRadii>(R"({"topLeft":"1","topRight":1,"bottomRight":1,"bottomLeft":1})").kind(),
        DecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodingErrorOf<CornerRadii>("4").kind(), DecodingError::Kind::typeMismatch);
}

TEST(EdgeInsets, SumsAndConstructors)
{
    // The vertical amount comes first: 4 goes to top and bottom, 8 to right and left. The sums are
    // therefore 8 + 8 = 16 horizontally and 4 + 4 = 8 vertically.
    const EdgeInsets insets = EdgeInsets::symmetric(4, 8);
    EXPECT_EQ(insets, (EdgeInsets {4, 8, 4, 8}));
    EXPECT_EQ(insets.horizontal(), 16);
    EXPECT_EQ(insets.vertical(), 8);
    EXPECT_EQ(EdgeInsets::all(3), (EdgeInsets {3, 3, 3, 3}));
    // The members run clockwise from the top, which fixes the meaning of the bare four-number
    // initialisers above.
    EXPECT_EQ(encoded(EdgeInsets {1, 2, 3, 4}), R"({"top":1,"right":2,"bottom":3,"left":4})");
    EXPECT_EQ(decodingErrorOf<EdgeInsets>(R"({"top":1,"right":2,"bottom":3})").kind(), DecodingError::Kind::keyNotFound);
}

// The input and the expected output are separate texts because reading fills in offsets and drops
// stray keys, so the two need not match.
struct PositionCase {
    const char* json;
    ItemPosition position;
    const char* written;
};

class ItemPositionJson : public ::testing::TestWithParam<PositionCase> { };

TEST_P(ItemPositionJson, ReadsAndWritesOnlyTheMembersOfItsCase)
{
    // The position in the middle links both directions: the input must decode to it, and it must
    // encode to the written text.
    EXPECT_EQ(decoded<ItemPosition>(GetParam().json), GetParam().position);
    EXPECT_EQ(encoded(GetParam().position), GetParam().written);
}

// In the third case offsetX is null and becomes 0, offsetY keeps -4, and the x key, which belongs
// to absolute positions, disappears from the output.
INSTANTIATE_TEST_SUITE_P(Cases, ItemPositionJson,
    ::testing::Values(PositionCase {R"({"type":"absolute","x":1.5,"y":-2})", ItemPosition::absolute(1.5, -2),
                          R"({"type":"absolute","x":1.5,"y":-2})"},
        PositionCase {R"({"type":"relative","anchor":"topRight"})", ItemPosition::relative(Anchor::topRight),
            R"({"type":"relative","anchor":"topRight","offsetX":0,"offsetY":0})"},
        PositionCase {R"({"type":"relative","anchor":"bottom","offsetX":null,"offsetY":-4,"x":9})",
            ItemPosition::relative(Anchor::bottom, 0, -4), R"({"type":"relative","anchor":"bottom","offsetX":0,"offsetY":-4})"}));

TEST(ItemPosition, MalformedPositionsFail)
{
    EXPECT_EQ(describe(decodingErrorOf<ItemPosition>(R"({"type":"absolute","x":1})")),
        R"(keyNotFound at : No value associated with key "y".)");
    // An unknown anchor is reported at its key with the rejected word in the message.
    EXPECT_EQ(describe(decodingErrorOf<ItemPosition>(R"({"type":"relative","anchor":"middle"})")),
        "dataCorrupted at anchor: Cannot initialize Anchor from invalid String value middle");
    // The type word is matched with its case, so "Absolute" counts as corrupt data; leaving type
    // out altogether is a missing key.
    EXPECT_EQ(decodingErrorOf<ItemPosition>(R"({"type":"Absolute","x":1,"y":1})").kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(decodingErrorOf<ItemPosition>(R"({"x":1,"y":1})").kind(), DecodingError::Kind::keyNotFound);
}

TEST(ItemSize, NegativeSidesBecomeZeroOnReadingAndWriting)
{
    // Just the negative side is changed: -10 by 5 becomes 0 by 5.
    EXPECT_EQ(decoded<ItemSize>(R"({"type":"fixed","width":-10,"height":5})"), ItemSize::fixed(0, 5));
    EXPECT_EQ(decoded<ItemSize>(R"({"type":"fillHeight","width":-1})"), ItemSize::fillHeight(0));
    // The fill case takes no sides, so width and height are skipped here even though both are
    // present.
    EXPECT_EQ(decoded<ItemSize>(R"({"type":"fill","width":5,"height":5})"), ItemSize::fill());
    EXPECT_EQ(decoded<ItemSize>(R"({"type":"auto"})"), ItemSize::automatic());
    EXPECT_EQ(encoded(ItemSize::fixed(-3, 4)), R"({"type":"fixed","width":0,"height":4})");
    EXPECT_EQ(encoded(ItemSize::fillHeight(12)), R"({"type":"fillHeight","width":12})");
    EXPECT_EQ(encoded(ItemSize::automatic()), R"({"type":"auto"})");
    EXPECT_EQ(decodingErrorOf<ItemSize>(R"({"type":"fixed","width":1})").kind(), DecodingError::Kind::keyNotFound);
}

TEST(Anchor, ListsAllNineCasesInOrder)
{
    const auto cases = allCases<Anchor>();
    // The count is asserted first because the lines below index and dereference into the list.
    ASSERT_EQ(cases.size(), 9u);
    EXPECT_EQ(rawValue(cases.front()), "topLeft");
    // With nine anchors listed row by row, index 4 is the middle one.
    EXPECT_EQ(rawValue(cases[4]), "center");
    EXPECT_EQ(rawValue(cases.back()), "bottomRight");
    // Looking up a raw value is case-sensitive and gives std::nullopt for an unknown word.
    EXPECT_EQ(fromRawValue<Anchor>("Center"), std::nullopt);
}

TEST(Point2DAndSizeSpec, SmallOperations)
{
    // The sides 3 and 4 give sqrt(9 + 16) = 5, which is exact in floating point, so no tolerance
    // is needed.
    EXPECT_EQ(Point2D::zero().distance(Point2D {3, 4}), 5);
    EXPECT_EQ(SizeSpec(-5, 3).width(), 0);
    // Reading bypasses the clamp that the constructor applied on the line above, so a decoded
    // width may be negative.
    EXPECT_EQ(decoded<SizeSpec>(R"({"width":-5,"height":3})").width(), -5);
    // One side of 0 is enough to make a size empty.
    EXPECT_TRUE(SizeSpec(0, 3).isEmpty());
    EXPECT_FALSE(SizeSpec(2, 3).isEmpty());
    EXPECT_EQ(SizeSpec(2, 3).area(), 6);
    EXPECT_EQ(encoded(Point2D {1, 2}), R"({"x":1,"y":2})");
    EXPECT_EQ(decodingErrorOf<Point2D>(R"({"x":1})").kind(), DecodingError::Kind::keyNotFound);
}

TEST(GeometryHashing, EqualValuesHashAlike)
{
    // The two positions have their zero signs swapped yet compare equal, so their hashes must
    // agree.
    EXPECT_EQ(hashValue(ItemPosition::absolute(0, -0.0)), hashValue(ItemPosition::absolute(-0.0, 0)));
    // Neither case writes any sides, so the case itself has to enter the hash for the two to
    // differ.
    EXPECT_NE(hashValue(ItemSize::fill()), hashValue(ItemSize::automatic()));
}

} // namespace
