/*
 * Builds the edits behind the controls for text items, axis titles and images. The functions take
 * a const item and a raw value, change a copy and return it in a MarkEdit with an action name;
 * nothing is written back here, so the caller has to apply the result. Some edits add a
 * PropertyPatch for the one property that changed, others pass nullopt and leave just the changed
 * item to carry the change. An empty optional means there is nothing to apply. No mutable state is
 * shared, so the order of calls does not matter.
 */
#include "VornTrevani/ChartPanels/FreeItemEditRules.h"

#include "EditOutcome.h"

#include "VornTrevani/Assets/ImageAssets.h"
#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/ChartPanels/LabelEditRules.h"

#include <algorithm>
#include <cmath>

namespace vorn::panels {

using namespace chart;

namespace {

using rules::actionName;
using rules::editOf;

// Where a newly pinned item sits from the edges its anchor hugs (as a new
// legend does).
constexpr double pinInset = 16;

// Keeps a segment number usable as an index into a three-entry table: -1 becomes 0 and 5 becomes
// 2. The callers index without a further check, so a table used with it needs at least three
// entries.
int segmentIndex(int segment)
{
    return std::clamp(segment, 0, 2);
}

// For action names put together at run time as a QString; fixed names go to editOf as marked
// literals. A copy equal to `before` yields nothing, so a change without effect produces no edit.
template <class Item>
std::optional<MarkEdit> editNamed(const Item& before, Item after, std::optional<PropertyPatch> patch, QString name)
{
    if (after == before)
        return std::nullopt;
    return MarkEdit {ChartItem(std::move(after)), std::move(patch), std::move(name)};
}

// A text or an image item's fields changed by `change`, under the name.
template <class Change>
std::optional<MarkEdit> editingPlacement(const ChartItem& item, Change&& change)
{
    // Generic so that the copy keeps its concrete type, while `change` sees just the
    // ChartItemFields part. One callable can then serve both item types.
    auto edit = [&change](const auto& typed) -> std::optional<MarkEdit> {
        auto changed = typed;
        change(static_cast<ChartItemFields&>(changed));
        return editOf(typed, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Anchor"));
    };
    if (const auto* text = item.as<TextItem>())
        return edit(*text);
    if (const auto* image = item.as<ImageItem>())
        return edit(*image);
    // Other kinds give no edit, rects and legends included, although isPositionPinned reads their
    // flag.
    return std::nullopt;
}

// Limits the size alone, to 1..1000; the other font fields pass through. Callers hand in the
// current size as the fallback.
Font limitedFont(const Font& font, double fallbackSize)
{
    Font limited = font;
    limited.size = finiteClamped(font.size, 1, 1000, fallbackSize);
    return limited;
}

} // namespace

// --- Placement ---------------------------------------------------------------

bool isPositionPinned(const ChartItem& item)
{
    // Kinds outside these four count as unpinned, whatever their fields hold.
    switch (item.kind()) {
    case ChartItemKind::text:
    case ChartItemKind::rect:
    case ChartItemKind::legend:
    case ChartItemKind::image:
        return item.fields().positionPinned;
    default:
        return false;
    }
}

// Relies on Anchor counting row by row, three to a row: index 5 gives column 2, row 1. A position
// that is not relative to an anchor shows as the centre cell.
PinAxes pinsOf(const ItemPosition& position)
{
    const auto* relative = std::get_if<ItemPosition::Relative>(&position.value);
    if (!relative)
        return {1, 1};
    const int index = int(relative->anchor);
    return {index % 3, index / 3};
}

// Takes the cell form that pinsOf returns, after clamping both axes to 0..2. Choosing the cell of
// the current anchor keeps the item's offset and only sets the pinned flag.
std::optional<MarkEdit> itemAnchorEdit(const ChartItem& item, PinAxes pins)
{
    const Anchor anchor = InspectorSectionBuilder::anchorForCell(std::clamp(pins.h, 0, 2), std::clamp(pins.v, 0, 2));
    return editingPlacement(item, [anchor](ChartItemFields& fields) {
        const auto* relative = std::get_if<ItemPosition::Relative>(&fields.position.value);
        // pinsOf reports the centre for an item without an anchor, so the variant itself is
        // tested; otherwise picking the centre would leave such an item unconverted.
        if (!relative || relative->anchor != anchor) {
            const int index = int(anchor);
            // Shifted to -1..1 so that negating it points the offset inward. Index 2 gives column
            // 1 and row -1, hence the offset (-16, 16); a middle column or row gets 0.
            const int column = index % 3 - 1;
            const int row = index / 3 - 1;
            fields.position = ItemPosition::relative(anchor, -column * pinInset, -row * pinInset);
        }
        fields.positionPinned = true;
    });
}

std::optional<MarkEdit> itemPinnedEdit(const ChartItem& item, bool pinned)
{
    return editingPlacement(item, [pinned](ChartItemFields& fields) { fields.positionPinned = pinned; });
}

// --- Text item -------------------------------------------------------------------

std::optional<MarkEdit> textColorEdit(const TextItem& item, const Color& color)
{
    TextItem changed = item;
    changed.color = color;
    return editOf(item, std::move(changed), PropertyPatch::color(item.id(), color),
        QT_TRANSLATE_NOOP("ChartPanels", "Change Text Color"));
}

// An empty string is stored as it is, unlike in axisLabelTextEdit, where it clears the label.
std::optional<MarkEdit> textContentEdit(const TextItem& item, const std::string& text)
{
    TextItem changed = item;
    changed.text = text;
    return editOf(item, std::move(changed), PropertyPatch::text(item.id(), text),
        QT_TRANSLATE_NOOP("ChartPanels", "Change Text"));
}

std::optional<MarkEdit> textAlignmentEdit(const TextItem& item, int segment)
{
    TextItem changed = item;
    // The order of the option table fixes what each segment means.
    changed.alignment = InspectorSectionBuilder::horizontalAlignmentOptions()[size_t(segmentIndex(segment))];
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Alignment"));
}

std::optional<MarkEdit> textVerticalAlignmentEdit(const TextItem& item, int segment)
{
    TextItem changed = item;
    changed.verticalAlignment = InspectorSectionBuilder::verticalAlignmentOptions()[size_t(segmentIndex(segment))];
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Alignment"));
}

std::optional<MarkEdit> textFontEdit(const TextItem& item, const Font& font)
{
    TextItem changed = item;
    changed.font = limitedFont(font, item.font.size);
    const QString name = InspectorSectionBuilder::fontChangeActionName(item.font, changed.font);
    // Copied out because argument evaluation order is unspecified: `changed` may already be moved
    // from when the patch is built.
    const Font shown = changed.font;
    return editNamed(item, std::move(changed), PropertyPatch::font(item.id(), shown), name);
}

std::optional<MarkEdit> textRotationEdit(const TextItem& item, double degrees)
{
    // A non-finite angle becomes 0 here, so it resets the rotation instead of being refused.
    const double angle = normalizedRotation(degrees);
    TextItem changed = item;
    changed.rotation = angle;
    // Both sides are normalized, so a stored angle that differs only in how it is written is not
    // rewritten.
    if (normalizedRotation(item.rotation) == angle)
        return std::nullopt;
    return editOf(item, std::move(changed), PropertyPatch::rotation(item.id(), angle),
        QT_TRANSLATE_NOOP("ChartPanels", "Rotate Text"));
}

// --- Axis title --------------------------------------------------------------------

Font axisLabelFont(const AxisItem& axis)
{
    const AxisStyle& style = axis.style;
    // Filled by position: family, size, weight, italic. axisLabelFontEdit writes the same four
    // fields back.
    return Font {style.labelFontFamily, style.labelFontSize, style.labelFontWeight, style.labelItalic};
}

// The label follows the axis text colour until it has one of its own; axisLabelColorEdit gives it
// one, and from then on textColor no longer shows through.
Color axisLabelColor(const AxisItem& axis)
{
    return axis.style.labelColor.value_or(axis.style.textColor);
}

std::optional<MarkEdit> axisLabelColorEdit(const AxisItem& axis, const Color& color)
{
    AxisItem changed = axis;
    changed.style.labelColor = color;
    return editOf(axis, std::move(changed), PropertyPatch::labelColor(axis.id(), color),
        QT_TRANSLATE_NOOP("ChartPanels", "Change Text Color"));
}

std::optional<MarkEdit> axisLabelTextEdit(const AxisItem& axis, const std::string& text)
{
    AxisItem changed = axis;
    // Empty text removes the label, so the axis does not keep an empty title.
    changed.label = text.empty() ? std::nullopt : std::optional(text);
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Axis Label"));
}

std::optional<MarkEdit> axisLabelAlignmentEdit(const AxisItem& axis, int segment)
{
    AxisItem changed = axis;
    changed.style.labelAlignment = InspectorSectionBuilder::horizontalAlignmentOptions()[size_t(segmentIndex(segment))];
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Alignment"));
}

std::optional<MarkEdit> axisLabelVerticalAlignmentEdit(const AxisItem& axis, int segment)
{
    AxisItem changed = axis;
    changed.style.labelVerticalAlignment =
        InspectorSectionBuilder::verticalAlignmentOptions()[size_t(segmentIndex(segment))];
    return editOf(axis, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Alignment"));
}

std::optional<MarkEdit> axisLabelFontEdit(const AxisItem& axis, const Font& font)
{
    const Font before = axisLabelFont(axis);
    const Font limited = limitedFont(font, before.size);
    AxisItem changed = axis;
    changed.style.labelFontFamily = limited.family;
    changed.style.labelFontSize = limited.size;
    changed.style.labelFontWeight = limited.weight;
    changed.style.labelItalic = limited.italic;
    return editNamed(axis, std::move(changed), std::nullopt, InspectorSectionBuilder::fontChangeActionName(before, limited));
}

std::optional<MarkEdit> axisLabelRotationEdit(const AxisItem& axis, double degrees)
{
    const double angle = normalizedRotation(degrees);
    if (normalizedRotation(axis.style.labelRotation) == angle)
        return std::nullopt;
    AxisItem changed = axis;
    changed.style.labelRotation = angle;
    return editOf(axis, std::move(changed), PropertyPatch::labelRotation(axis.id(), angle),
        QT_TRANSLATE_NOOP("ChartPanels", "Rotate Axis Label"));
}

// --- Image item ----------------------------------------------------------------------

std::optional<MarkEdit> imageFitEdit(const ImageItem& item, int segment)
{
    // Must stay in the order of the control's segments: 0 contain, 1 cover, 2 stretch.
    static constexpr ImageFit fits[] = {ImageFit::contain, ImageFit::cover, ImageFit::stretch};
    const ImageFit fit = fits[segmentIndex(segment)];
    ImageItem changed = item;
    changed.style.fit = fit;
    return editOf(item, std::move(changed), PropertyPatch::fit(item.id(), fit),
        QT_TRANSLATE_NOOP("ChartPanels", "Change Image Fit"));
}

// Switches between covering the chart and a fixed size. The earlier position and size are not
// kept: turning fill off centres the image and works its size out anew from the natural
// dimensions.
std::optional<MarkEdit> imageFillChartEdit(const ImageItem& item, bool fill)
{
    ImageItem changed = item;
    if (fill) {
        changed.position = ItemPosition::relative(Anchor::topLeft, 0, 0);
        changed.size = ItemSize::fill();
        // Moves the image down to -10 at most: 105 becomes -10, while -20 stays.
        changed.zIndex = std::min<int64_t>(item.zIndex, -10);
    } else {
        const QSize size = imageItemSize(item.naturalWidth, item.naturalHeight);
        changed.position = ItemPosition::relative(Anchor::center, 0, 0);
        changed.size = ItemSize::fixed(size.width(), size.height());
        // Moves it up to 105 at least: -10 becomes 105, while 200 stays.
        changed.zIndex = std::max<int64_t>(item.zIndex, 105);
    }
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Image Size"));
}

std::optional<MarkEdit> imageOpacityEdit(const ImageItem& item, double opacity)
{
    // Worked out once so that the item and the patch carry the same number; the current opacity is
    // the fallback.
    const double stored = finiteClamped(opacity, 0, 1, item.style.opacity);
    ImageItem changed = item;
    changed.style.opacity = stored;
    return editOf(item, std::move(changed), PropertyPatch::opacity(item.id(), stored),
        QT_TRANSLATE_NOOP("ChartPanels", "Change Opacity"));
}

std::optional<MarkEdit> imageCornersEdit(const ImageItem& item, double radius)
{
    ImageItem changed = item;
    changed.style.cornerRadius = finiteClamped(radius, 0, 500, 0);
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Change Corners"));
}

std::optional<MarkEdit> imageRotationEdit(const ImageItem& item, double degrees)
{
    const double angle = normalizedRotation(degrees);
    if (normalizedRotation(item.rotation) == angle)
        return std::nullopt;
    ImageItem changed = item;
    changed.rotation = angle;
    return editOf(item, std::move(changed), PropertyPatch::rotation(item.id(), angle),
        QT_TRANSLATE_NOOP("ChartPanels", "Rotate Image"));
}

// Swaps the asset and its natural dimensions only. Position, size and style stay, so the new image
// takes over the old frame. An empty id gives no edit.
std::optional<MarkEdit> imageReplaceEdit(const ImageItem& item, const std::string& assetId, double pixelWidth,
    double pixelHeight)
{
    if (assetId.empty())
        return std::nullopt;
    ImageItem changed = item;
    changed.assetId = assetId;
    changed.naturalWidth = finiteClamped(pixelWidth, 0, 1e9);
    changed.naturalHeight = finiteClamped(pixelHeight, 0, 1e9);
    return editOf(item, std::move(changed), std::nullopt, QT_TRANSLATE_NOOP("ChartPanels", "Replace Image"));
}

} // namespace vorn::panels
