// The text and image panels' edits (and an axis title's) as tables: the
// changed item, its patch and undo name; none when nothing would change.

#include "VornTrevani/ChartPanels/FreeItemEditRules.h"

#include "VornTrevani/Assets/ImageAssets.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vorn;
using namespace vorn::chart;
using namespace vorn::panels;

namespace {

// The text tests start from these values: not pinned, leading alignment and no rotation. Several
// "records nothing" checks rely on them, because an edit is left out when its result equals what
// is stored.
TextItem text(ItemPosition position = ItemPosition::absolute(40, 30))
{
    return TextItem("text-1", position, "Hello", Font {"Helvetica", 13, FontWeight::w400, false});
}

ImageItem image(double width, double height)
{
    return ImageItem("image-1", ItemPosition::relative(Anchor::center, 0, 0), "asset", width, height);
}

template <class Item>
const Item& as(const std::optional<MarkEdit>& edit)
{
    // Neither dereference is checked: the edit must exist and must hold an Item. That is why most
    // tests assert the edit first. Where a call's result is passed in directly, the temporary
    // lives until the end of the expression that reads it.
    return *edit->item.as<Item>();
}

} // namespace

TEST(FreeItemPlacement, PinsFollowTheAnchorAndEveryKindAnswersPinned)
{
    // The pins are a column and a row, each from 0 to 2, with 1 as the middle: left is column 0 of
    // the middle row, {0, 1}, and bottom is the middle column of the last row, {1, 2}. The offsets
    // 3 and 4 must not affect the answer.
    const struct {
        Anchor anchor;
        PinAxes pins;
    } cases[] = {{Anchor::topLeft, {0, 0}}, {Anchor::top, {1, 0}}, {Anchor::bottomRight, {2, 2}}, {Anchor::left, {0, 1}},
        {Anchor::center, {1, 1}}, {Anchor::bottom, {1, 2}}};
    for (const auto& c : cases)
        EXPECT_EQ(pinsOf(ItemPosition::relative(c.anchor, 3, 4)), c.pins) << int(c.anchor);
    // An absolute position has no anchor, so it is reported as the centre.
    EXPECT_EQ(pinsOf(ItemPosition::absolute(10, 10)), (PinAxes {1, 1}));

    TextItem pinnedText = text();
    pinnedText.positionPinned = true;
    ImageItem pinnedImage = image(10, 10);
    pinnedImage.positionPinned = true;
    LegendItem pinnedLegend("legend", LegendSource {"bars"});
    pinnedLegend.positionPinned = true;
    AxisItem axis("x", AxisEdge::bottom, ScaleType::linear);
    // The flag is really set on the axis, so the check below shows that the answer depends on the
    // kind of item and not just on the flag.
    axis.positionPinned = true;
    EXPECT_TRUE(isPositionPinned(ChartItem(pinnedText)));
    EXPECT_TRUE(isPositionPinned(ChartItem(pinnedImage)));
    EXPECT_TRUE(isPositionPinned(ChartItem(pinnedLegend)));
    EXPECT_FALSE(isPositionPinned(ChartItem(text())));
    EXPECT_FALSE(isPositionPinned(ChartItem(axis))) << "an axis is never a pinned item";
}

TEST(FreeItemPlacement, AnAnchorPinsOnceAndTheModeKeepsTheAnchor)
{
    // An automatically placed item clicked at bottom right: pinned there,
    // 16 points in from both edges.
    const auto moved = itemAnchorEdit(ChartItem(text()), {2, 2});
    // The assertion stops the test here if no edit came back, since the lines below dereference
    // it.
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->actionName, QStringLiteral("Change Anchor"));
    // Offsets grow rightwards and downwards, so an inset from the right and bottom edges is
    // negative.
    EXPECT_EQ(as<TextItem>(moved).position, ItemPosition::relative(Anchor::bottomRight, -16, -16));
    EXPECT_TRUE(as<TextItem>(moved).positionPinned);
    // There is no single-property patch for this edit, which changes both the position and the pin
    // flag; the changed item carries it alone.
    EXPECT_FALSE(moved->patch);

    // The anchor a pinned item has already: nothing to record.
    EXPECT_FALSE(itemAnchorEdit(moved->item, {2, 2}));
    // The same anchor while placed automatically pins it where it is.
    TextItem automatic = as<TextItem>(moved);
    // This gives an item that already sits at the anchor but is not pinned, so the pin flag is all
    // that is left to change. Comparing anchors alone would wrongly record nothing.
    automatic.positionPinned = false;
    const auto pinnedHere = itemAnchorEdit(ChartItem(automatic), {2, 2});
    ASSERT_TRUE(pinnedHere);
    EXPECT_EQ(as<TextItem>(pinnedHere).position, automatic.position);
    EXPECT_TRUE(as<TextItem>(pinnedHere).positionPinned);

    const auto top = itemAnchorEdit(ChartItem(image(10, 10)), {1, 0});
    ASSERT_TRUE(top);
    // The inset applies only on an axis that is pinned to an edge: column 1 is centred and gets 0,
    // while row 0 gets 16 down from the top.
    EXPECT_EQ(as<ImageItem>(top).position, ItemPosition::relative(Anchor::top, 0, 16));

    // Auto again: the anchor stays; Auto on an automatic item records nothing.
    const auto released = itemPinnedEdit(moved->item, false);
    ASSERT_TRUE(released);
    EXPECT_FALSE(as<TextItem>(released).positionPinned);
    EXPECT_EQ(as<TextItem>(released).position, ItemPosition::relative(Anchor::bottomRight, -16, -16));
    EXPECT_FALSE(itemPinnedEdit(ChartItem(text()), false));
    // An axis cannot be pinned, so asking for it yields no edit instead of a changed flag.
    EXPECT_FALSE(itemPinnedEdit(ChartItem(AxisItem("x", AxisEdge::bottom, ScaleType::linear)), true));
}

TEST(TextEditRules, EachEditNamesItsStepAndSameValuesRecordNothing)
{
    const TextItem item = text();
    // Text that looks like markup must reach the item without being escaped, stripped or
    // interpreted.
    const QString markup = QStringLiteral("<img src=x onerror=alert(1)>");
    const auto typed = textContentEdit(item, markup.toStdString());
    ASSERT_TRUE(typed);
    EXPECT_EQ(as<TextItem>(typed).text, markup.toStdString()) << "stored as typed";
    EXPECT_EQ(typed->actionName, QStringLiteral("Change Text"));
    // The patch names the one property that changed, and the undo name is checked apart from it.
    EXPECT_EQ(typed->patch->property(), "text");
    EXPECT_FALSE(textContentEdit(item, "Hello"));

    const auto colour = textColorEdit(item, Color::srgb(1, 0, 0));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->actionName, QStringLiteral("Change Text Color"));
    EXPECT_EQ(colour->patch->property(), "color");

    // Segment numbers are limited to the range 0 to 2 before they are mapped: -1 acts as 0 and 7
    // acts as 2.
    const struct {
        int segment;
        TextAlignment horizontal;
        TextVerticalAlignment vertical;
    } alignments[] = {{-1, TextAlignment::leading, TextVerticalAlignment::top},
        {1, TextAlignment::center, TextVerticalAlignment::center}, {2, TextAlignment::trailing, TextVerticalAlignment::bottom},
        {7, TextAlignment::trailing, TextVerticalAlignment::bottom}};
    for (const auto& c : alignments) {
        const auto h = textAlignmentEdit(item, c.segment);
        // No edit means the item already has the wanted value, so the stored alignment is compared
        // instead. The -1 row takes this path, because it ends at leading, which the item has.
        EXPECT_EQ(h ? as<TextItem>(h).alignment : item.alignment, c.horizontal) << c.segment;
        const auto v = textVerticalAlignmentEdit(item, c.segment);
        EXPECT_EQ(v ? as<TextItem>(v).verticalAlignment : item.verticalAlignment, c.vertical) << c.segment;
    }
    EXPECT_EQ(textAlignmentEdit(item, 2)->actionName, QStringLiteral("Change Alignment"));
    EXPECT_FALSE(textAlignmentEdit(item, 0)) << "leading already";

    Font bigger = item.font;
    bigger.size = 20;
    // The undo name follows from which font field differs: a new size gives this one, while the
    // italic change in the axis title test gives "Change Font Style".
    EXPECT_EQ(textFontEdit(item, bigger)->actionName, QStringLiteral("Change Font Size"));
    Font endless = item.font;
    endless.size = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(textFontEdit(item, endless)) << "a size that is no number keeps the one stored";

    // Angles are brought into the range from 0 up to but not including 360 before the comparison:
    // -30 + 360 = 330 and 450 - 360 = 90. A full turn becomes 0, which is already stored, so
    // neither 0 nor 360 gives an edit. An angle that is not a number gives none either.
    const struct {
        double degrees;
        std::optional<double> stored;
    } rotations[] = {{-30, 330}, {450, 90}, {0, std::nullopt}, {360, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt}};
    for (const auto& c : rotations) {
        const auto edit = textRotationEdit(item, c.degrees);
        // This must be an assertion, because the branch below reads the stored angle whenever
        // there is an edit.
        ASSERT_EQ(edit.has_value(), c.stored.has_value()) << c.degrees;
        if (edit) {
            EXPECT_DOUBLE_EQ(as<TextItem>(edit).rotation, *c.stored);
            EXPECT_EQ(edit->actionName, QStringLiteral("Rotate Text"));
        }
    }
}

// An axis title has no item of its own. Its text is the axis's label and its look is spread over
// label fields in the axis style, so these edits return a changed AxisItem.
TEST(TextEditRules, AnAxisTitleTakesTheLabelFields)
{
    AxisItem axis("y", AxisEdge::left, ScaleType::linear);
    axis.label = "Revenue";
    EXPECT_EQ(axisLabelColor(axis), axis.style.textColor) << "no label colour: the axis's text colour";
    const auto colour = axisLabelColorEdit(axis, Color::srgb(0, 0, 1));
    ASSERT_TRUE(colour);
    EXPECT_EQ(as<AxisItem>(colour).style.labelColor, Color::srgb(0, 0, 1));
    EXPECT_EQ(colour->patch->property(), "labelColor");

    const auto emptied = axisLabelTextEdit(axis, "");
    ASSERT_TRUE(emptied);
    EXPECT_EQ(as<AxisItem>(emptied).label, std::nullopt) << "an empty title removes it";
    EXPECT_EQ(emptied->actionName, QStringLiteral("Change Axis Label"));
    // Changing the title's text carries no patch, unlike the colour and rotation edits of the same
    // title.
    EXPECT_FALSE(emptied->patch);
    EXPECT_FALSE(axisLabelTextEdit(axis, "Revenue"));

    const auto rotated = axisLabelRotationEdit(axis, -90);
    ASSERT_TRUE(rotated);
    // Axis titles use the same wrap as text items: -90 + 360 = 270.
    EXPECT_DOUBLE_EQ(as<AxisItem>(rotated).style.labelRotation, 270);
    EXPECT_EQ(rotated->actionName, QStringLiteral("Rotate Axis Label"));
    EXPECT_EQ(rotated->patch->property(), "labelRotation");

    // The font is gathered from the axis's label fields, changed, and handed back whole; the edit
    // then writes the difference to the matching style field, here labelItalic.
    Font font = axisLabelFont(axis);
    font.italic = true;
    const auto italic = axisLabelFontEdit(axis, font);
    ASSERT_TRUE(italic);
    EXPECT_TRUE(as<AxisItem>(italic).style.labelItalic);
    EXPECT_EQ(italic->actionName, QStringLiteral("Change Font Style"));
    EXPECT_EQ(as<AxisItem>(axisLabelVerticalAlignmentEdit(axis, 0)).style.labelVerticalAlignment, TextVerticalAlignment::top);
}

TEST(ImageEditRules, FillChartOffKeepsEverySideAtLeastOnePoint)
{
    // The longer side is brought down to 240 and the other keeps the ratio: 1200 x 600 is scaled
    // by 0.2 to 240 x 120. A picture that fits, such as 100 x 50, is not enlarged. For 10000 x 1
    // the short side would be 0.024, so it is raised to 1. A side that is zero, negative or
    // infinite gives no usable ratio, and the default 240 x 180 is used.
    const struct {
        double width;
        double height;
        QSize size;
    } cases[] = {{1200, 600, {240, 120}}, {100, 50, {100, 50}}, {0, 0, {240, 180}}, {10000, 1, {240, 1}},
        {1, 10000, {1, 240}}, {-5, 50, {240, 180}}, {std::numeric_limits<double>::infinity(), 10, {240, 180}}};
    for (const auto& c : cases) {
        EXPECT_EQ(imageItemSize(c.width, c.height), c.size) << c.width << " x " << c.height;
        ImageItem filling = image(c.width, c.height);
        // The item has to be filling first, since leaving that state is what computes a fixed size
        // from the natural one.
        filling.size = ItemSize::fill();
        const auto off = imageFillChartEdit(filling, false);
        ASSERT_TRUE(off);
        EXPECT_EQ(as<ImageItem>(off).size, ItemSize::fixed(c.size.width(), c.size.height()));
        EXPECT_EQ(as<ImageItem>(off).position, ItemPosition::relative(Anchor::center, 0, 0));
        EXPECT_EQ(off->actionName, QStringLiteral("Change Image Size"));
    }
}

TEST(ImageEditRules, FillChartMovesTheLayerAndStyleEditsAreLimited)
{
    // Filling sends the picture back to layer -10 unless it is already further back, so -20 stays.
    // Turning it off brings -10 up to 105, but a picture already at 200 is not lowered.
    const struct {
        bool fill;
        int64_t zBefore;
        int64_t zAfter;
    } layers[] = {{true, 3, -10}, {true, -20, -20}, {false, -10, 105}, {false, 200, 200}};
    for (const auto& c : layers) {
        ImageItem item = image(100, 50);
        item.zIndex = c.zBefore;
        // Starting from the opposite size mode makes sure there is something to change, even in
        // the rows where the layer stays the same.
        item.size = c.fill ? ItemSize::fixed(100, 50) : ItemSize::fill();
        const auto edit = imageFillChartEdit(item, c.fill);
        ASSERT_TRUE(edit);
        EXPECT_EQ(as<ImageItem>(edit).zIndex, c.zAfter) << c.fill << " from " << c.zBefore;
        if (c.fill) {
            EXPECT_EQ(as<ImageItem>(edit).size, ItemSize::fill());
            // A filling picture is anchored at the top left with no offset, whatever position it
            // had before.
            EXPECT_EQ(as<ImageItem>(edit).position, ItemPosition::relative(Anchor::topLeft, 0, 0));
        }
    }

    const ImageItem item = image(100, 50);
    // Fit choices are limited like the alignment segments: 9 ends at the last choice, stretch, and
    // -3 at the first, contain, which the item has already.
    EXPECT_EQ(as<ImageItem>(imageFitEdit(item, 1)).style.fit, ImageFit::cover);
    EXPECT_EQ(as<ImageItem>(imageFitEdit(item, 9)).style.fit, ImageFit::stretch);
    EXPECT_FALSE(imageFitEdit(item, -3)) << "contain already";
    EXPECT_EQ(imageFitEdit(item, 2)->patch->property(), "fit");
    EXPECT_EQ(imageFitEdit(item, 2)->actionName, QStringLiteral("Change Image Fit"));

    // The radius is kept between 0 and 500, and the comparison with the stored value comes after
    // that limit. So -5 becomes 0 and records nothing, while 9000 is stored as 500.
    EXPECT_EQ(as<ImageItem>(imageCornersEdit(item, 12)).style.cornerRadius, 12);
    EXPECT_FALSE(imageCornersEdit(item, -5)) << "a negative radius is 0, as stored";
    EXPECT_FALSE(imageCornersEdit(item, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(as<ImageItem>(imageCornersEdit(item, 9000)).style.cornerRadius, 500);

    // Opacity is kept between 0 and 1 in the same way: 7 becomes the stored 1 and gives no edit,
    // but -2 becomes 0, which is a real change.
    EXPECT_DOUBLE_EQ(as<ImageItem>(imageOpacityEdit(item, 0.4)).style.opacity, 0.4);
    EXPECT_FALSE(imageOpacityEdit(item, 7)) << "limited to 1, as stored";
    EXPECT_DOUBLE_EQ(as<ImageItem>(imageOpacityEdit(item, -2)).style.opacity, 0);
    EXPECT_EQ(imageOpacityEdit(item, 0.4)->actionName, QStringLiteral("Change Opacity"));

    const auto rotated = imageRotationEdit(item, -30);
    ASSERT_TRUE(rotated);
    EXPECT_DOUBLE_EQ(as<ImageItem>(rotated).rotation, 330);
    EXPECT_EQ(rotated->actionName, QStringLiteral("Rotate Image"));
}

TEST(ImageEditRules, AReplacedPictureKeepsTheItemsBox)
{
    ImageItem item = image(100, 50);
    // The box differs from the natural 100 x 50, and the opacity from its default, so a
    // replacement that reset either of them would fail the comparisons below.
    item.size = ItemSize::fixed(90, 45);
    item.style.opacity = 0.5;
    const auto replaced = imageReplaceEdit(item, "other", 800, 400);
    ASSERT_TRUE(replaced);
    const ImageItem& after = as<ImageItem>(replaced);
    EXPECT_EQ(after.assetId, "other");
    // The natural size follows the new picture, although the box it is drawn in does not.
    EXPECT_EQ(after.naturalWidth, 800);
    EXPECT_EQ(after.naturalHeight, 400);
    EXPECT_EQ(after.size, item.size);
    EXPECT_EQ(after.position, item.position);
    EXPECT_EQ(after.style, item.style);
    EXPECT_EQ(replaced->actionName, QStringLiteral("Replace Image"));
    // Without an asset id there is no picture to put in, so the item is left as it was.
    EXPECT_FALSE(imageReplaceEdit(item, "", 800, 400));
    EXPECT_FALSE(imageReplaceEdit(item, "asset", 100, 50)) << "the same picture again";
}
