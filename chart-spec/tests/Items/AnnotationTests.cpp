/*
 * Checks the JSON form and the behaviour of annotation items, from their styles and anchors up to
 * whole lines, ranges and boxes. An item keeps its shape as a variant inside its geometry, and the
 * "kind" key decides which alternative is read, so the tests reach the stored shape with std::get.
 * Documents exercise defaults, key order and errors, while items built by the factories exercise
 * snap targets and the convenience accessors. Those accessors work on whichever shape is held, so
 * their result depends on the kind.
 */
#include "ChartSpec/Items/AnnotationItem.h"

#include "ChartSpecTestSupport.h"

using namespace vorn::chart;
using namespace vorn::chart::testing;

namespace {

AnnotationItem decodedItem(const std::string& members)
{
    // The members are spliced in after the id, so a non-empty argument has to start with a comma.
    // The closing brace is added here.
    return decoded<AnnotationItem>(R"({"type":"annotation","id":"a")" + members + "}");
}

TEST(AnnotationStyles, EmptyObjectsReadAsTheDefaults)
{
    EXPECT_EQ(decoded<AnnotationLineStyle>("{}"), AnnotationLineStyle {});
    EXPECT_EQ(encoded(AnnotationLineStyle {}), R"({"stroke":{"r":0.3,"g":0.3,"b":0.3,"a":1},"strokeWidth":1,"dashArray":[],"opacity":1,"visible":true})");
    EXPECT_EQ(encoded(decoded<AnnotationAreaStyle>("{}")), R"({"fill":null,"opacity":0.12})");
    // A null fill and a missing fill give equal styles.
    EXPECT_EQ(decoded<AnnotationAreaStyle>(R"({"fill":null,"opacity":0.5})"), decoded<AnnotationAreaStyle>(R"({"opacity":0.5})"));
    EXPECT_EQ(encoded(decoded<AnnotationInteraction>("{}")),
        R"({"hoverable":true,"hoverStroke":null,"selectable":true,"selectionStroke":null,"snapEnabled":false,"snapRadiusPx":3,"haptic":"none"})");
    // Defaults apply at two levels: top is given with a width alone and fills in the rest, while
    // right is missing as a whole and becomes a default line style.
    const auto sides = decoded<AnnotationBoxSides>(R"({"top":{"strokeWidth":2}})");
    EXPECT_EQ(sides.top.strokeWidth, 2);
    EXPECT_EQ(sides.right, AnnotationLineStyle {});
    // Numbers are taken as they stand. Neither the negative width nor the opacity of 7 is refused,
    // and the opacity is not clamped to 1.
    EXPECT_EQ(decoded<AnnotationLineStyle>(R"({"strokeWidth":-1,"opacity":7})").opacity, 7);
    EXPECT_EQ(decodingErrorOf<AnnotationLineStyle>(R"({"visible":"yes"})").kind(), DecodingError::Kind::typeMismatch);
    EXPECT_EQ(decodingErrorOf<AnnotationInteraction>(R"({"haptic":"buzz"})").kind(), DecodingError::Kind::dataCorrupted);
    // The stroke lacks further colour channels, and the path stops at the colour object instead of
    // naming a channel.
    EXPECT_EQ(pathOf(decodingErrorOf<AnnotationBoxSides>(R"({"left":{"stroke":{"r":1}}})")), "left.stroke");
}

TEST(AnnotationAnchorValue, NumbersAndTextsAreDifferentAnchors)
{
    EXPECT_EQ(decoded<AnnotationAnchorValue>("12.5"), AnnotationAnchorValue::number(12.5));
    // An integer literal gives the same anchor as a floating one. The quotes on the next line are
    // what turn 12 into a category.
    EXPECT_EQ(decoded<AnnotationAnchorValue>("12"), AnnotationAnchorValue::number(12));
    EXPECT_EQ(decoded<AnnotationAnchorValue>(R"("12")"), AnnotationAnchorValue::category("12"));
    for (const char* bad : {"true", "null", "[]", "{}"})
        EXPECT_EQ(decodingErrorOf<AnnotationAnchorValue>(bad).kind(), DecodingError::Kind::typeMismatch) << bad;
    EXPECT_NE(AnnotationAnchorValue::number(3), AnnotationAnchorValue::category("3"));
    // Anchors compare by numeric value, so the sign of a zero makes no difference.
    EXPECT_EQ(AnnotationAnchorValue::number(0), AnnotationAnchorValue::number(-0.0));
    // Asking an anchor for the form it does not hold gives nullopt; the text is not converted.
    EXPECT_EQ(AnnotationAnchorValue::category("a").numberValue(), std::nullopt);
    EXPECT_EQ(AnnotationAnchorValue::number(1).categoryValue(), std::nullopt);
}

TEST(AnnotationItem, AMinimalLineReadsWithEveryDefaultAndWritesInOrder)
{
    const AnnotationItem item = decodedItem(R"(,"kind":"line","axis":"x","value":4)");
    EXPECT_EQ(item, AnnotationItem::line("a", AnnotationAxis::x, AnnotationAnchorValue::number(4)));
    // The common keys come first and the keys of the line shape last. A pin that is not set leaves
    // no key behind.
    EXPECT_EQ(keysOf(encodeValue(item)),
        (std::vector<std::string> {"type", "id", "zIndex", "visible", "position", "size", "label", "labelVisible", "labelOffsetX",
            "labelOffsetY", "interaction", "kind", "axis", "value", "line"}));
    AnnotationItem pinned = item;
    pinned.positionPinned = true;
    // Index 6 is the place right after "size". Setting the pin moves "label" from index 6 to 7 and
    // leaves the earlier keys where they were.
    EXPECT_EQ(keysOf(encodeValue(pinned))[6], "positionPinned");
    EXPECT_EQ(keysOf(encodeValue(pinned))[7], "label");
}

TEST(AnnotationItem, AMissingKindIsTheFlatFirstFormat)
{
    // An absent kind and a null kind must give the same error, reported at the item itself with an
    // empty path.
    for (const char* members : {R"(,"axis":"x","value":1)", R"(,"kind":null,"axis":"x","value":1)"}) {
        const DecodingError error = decodingErrorOf([&] { (void)decodedItem(members); });
        EXPECT_EQ(describe(error),
            "keyNotFound at : AnnotationItem: expected \"kind\" \u2014 legacy flat annotations are upgraded by "
            "ChartSpecMigration.migrate(_:)");
    }
    // This document also lacks the axis and value of a line, yet the type is what gets reported,
    // so the type check has to come first.
    EXPECT_EQ(describe(decodingErrorOf([] { (void)decoded<AnnotationItem>(R"({"type":"rect","id":"a","kind":"line"})"); })),
        R"(dataCorrupted at type: AnnotationItem requires type="annotation", got "rect")");
}

TEST(AnnotationItem, KeysOfOtherKindsAreIgnoredAndStylesDefault)
{
    // A box spans both axes, so the "axis" given here is read past without an error and is not
    // written again.
    const AnnotationItem box = decodedItem(R"(,"kind":"box","axis":"y","xStart":1,"xEnd":2,"yStart":"a","yEnd":"b")");
    EXPECT_EQ(encodeValue(box).count("axis"), 0u);
    const AnnotationItem range = decodedItem(R"(,"kind":"range","axis":"x","start":9,"end":3)");
    // std::get throws when another shape is held, so this line also checks that the kind led to a
    // range.
    const auto& shape = std::get<AnnotationGeometry::Range>(range.geometry.shape);
    EXPECT_EQ(shape.start, AnnotationAnchorValue::number(9)); // never sorted
    EXPECT_EQ(shape.startLine, AnnotationLineStyle {});
    EXPECT_EQ(shape.area, AnnotationAreaStyle {});
    const Json written = encodeValue(range);
    // Line and area styles are written even when the document gave none.
    EXPECT_TRUE(written.contains("startLine") && written.contains("endLine") && written.contains("area"));
    // The end anchor is required and does not fall back to the start.
    EXPECT_EQ(decodingErrorOf([] { (void)decodedItem(R"(,"kind":"range","axis":"x","start":9)"); }).kind(),
        DecodingError::Kind::keyNotFound);
    EXPECT_EQ(decodingErrorOf([] { (void)decodedItem(R"(,"kind":"band","axis":"x","value":1)"); }).kind(),
        DecodingError::Kind::dataCorrupted);
}

TEST(AnnotationItem, SnapTargetsAreTheNumericAnchorsWhenSnapping)
{
    AnnotationInteraction snapping;
    snapping.snapEnabled = true;
    // The first two anchors lie on x and the last two on y. The category has no number to snap to
    // and is dropped, which leaves 2 on x, then 3 and 4 on y.
    const AnnotationItem box = AnnotationItem::box("b", AnnotationAnchorValue::category("c"), AnnotationAnchorValue::number(2),
        AnnotationAnchorValue::number(3), AnnotationAnchorValue::number(4), {}, {}, std::nullopt, snapping);
    EXPECT_EQ(box.snapTargets(),
        (std::vector<AnnotationSnapTarget> {{AnnotationAxis::x, 2}, {AnnotationAxis::y, 3}, {AnnotationAxis::y, 4}}));
    const AnnotationItem categories = AnnotationItem::range("r", AnnotationAxis::x, AnnotationAnchorValue::category("a"),
        AnnotationAnchorValue::category("b"), {}, {}, std::nullopt, snapping);
    EXPECT_TRUE(categories.snapTargets().empty());
    AnnotationItem line = AnnotationItem::line("l", AnnotationAxis::y, AnnotationAnchorValue::number(5));
    // The anchor is numeric, but snapping is off by default, so there are no targets until the
    // flag is set below.
    EXPECT_TRUE(line.snapTargets().empty());
    line.interaction.snapEnabled = true;
    EXPECT_EQ(line.snapTargets(), (std::vector<AnnotationSnapTarget> {{AnnotationAxis::y, 5}}));
}

TEST(AnnotationItem, ConveniencePropertiesReachThePrimaryLineAndFirstAnchor)
{
    AnnotationItem range = AnnotationItem::range("r", AnnotationAxis::x, AnnotationAnchorValue::number(1),
        AnnotationAnchorValue::number(2), {}, {}, std::nullopt, {});
    // primaryLine hands out a reference into the stored shape. For a range that is the start line,
    // and the end line keeps its width of 1.
    range.primaryLine().strokeWidth = 2;
    const auto& shape = std::get<AnnotationGeometry::Range>(range.geometry.shape);
    EXPECT_EQ(shape.startLine.strokeWidth, 2);
    EXPECT_EQ(shape.endLine.strokeWidth, 1);

    AnnotationItem box = AnnotationItem::box("b", AnnotationAnchorValue::number(1), AnnotationAnchorValue::number(2),
        AnnotationAnchorValue::number(3), AnnotationAnchorValue::number(4), {}, {}, std::nullopt, {});
    const auto& sides = std::get<AnnotationGeometry::Box>(box.geometry.shape).sides;
    EXPECT_EQ(sides.top, sides.left);
    // For a box the primary line is the top side, so the bottom keeps its width.
    box.primaryLine().strokeWidth = 3;
    EXPECT_EQ(std::get<AnnotationGeometry::Box>(box.geometry.shape).sides.top.strokeWidth, 3);
    EXPECT_EQ(std::get<AnnotationGeometry::Box>(box.geometry.shape).sides.bottom.strokeWidth, 1);
    // A box reports x as its axis although it has anchors on both, and setAxis leaves it
    // unchanged.
    EXPECT_EQ(box.axis(), AnnotationAxis::x);
    const AnnotationItem before = box;
    box.setAxis(AnnotationAxis::y);
    EXPECT_EQ(box, before);

    AnnotationItem line = AnnotationItem::line("l", AnnotationAxis::x, AnnotationAnchorValue::category("Q1"));
    // A category has no number, so value reads as 0. That 0 does not prove a numeric anchor, and
    // setValue replaces the category with a number.
    EXPECT_EQ(line.value(), 0);
    line.setValue(5);
    EXPECT_EQ(std::get<AnnotationGeometry::Line>(line.geometry.shape).value, AnnotationAnchorValue::number(5));
    line.setAxis(AnnotationAxis::y);
    EXPECT_EQ(line.axis(), AnnotationAxis::y);
    EXPECT_EQ(range.geometry.kind(), AnnotationKind::range);
    EXPECT_EQ(box.geometry.kind(), AnnotationKind::box);
    AnnotationLineStyle red;
    red.stroke = Color::srgb(1, 0, 0);
    red.strokeWidth = 2;
    // The style is copied to the sides, so a later change to left does not reach top.
    AnnotationBoxSides all = AnnotationBoxSides::all(red);
    all.left.strokeWidth = 9;
    EXPECT_EQ(all.top, red);
    EXPECT_EQ(all.left.strokeWidth, 9);
}

} // namespace
