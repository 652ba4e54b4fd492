#pragma once
// The edits of the text and image item panels (and of an axis's title,
// which the text panel also shows), as values like the other item rules:
// the item as the live chart holds it and a control's value in, the changed
// item, the patch that shows it and the undo name out; none when the item
// would stay as it was.
//
// Numbers come from controls and stored charts: each is made finite and
// limited first. Texts are stored as typed (the page shows them as text).
//
// Pure; any thread (action names are translated on the calling thread).

#include "VornTrevani/ChartPanels/MarkEditRules.h"
#include "VornTrevani/ChartPanels/PositionPins.h"

#include "ChartSpec/Chart/ChartItem.h"
#include "ChartSpec/Items/AxisItem.h"
#include "ChartSpec/Items/ImageItem.h"
#include "ChartSpec/Items/TextItem.h"

#include <QSize>

#include <optional>
#include <string>

namespace vorn::panels {

// --- Placement of free-standing items --------------------------------------

// The pinned flag of a text, rectangle, legend or image item; false for
// every other element.
[[nodiscard]] bool isPositionPinned(const chart::ChartItem& item);
// The pins the pin control shows: a relative position's anchor cell, the
// centre for an absolute one.
[[nodiscard]] PinAxes pinsOf(const chart::ItemPosition& position);
// The item (text or image) pinned at the anchor of the cell, 16 points in
// from the chart's edges it hugs (the page reports no item frames); "Change
// Anchor". The anchor a pinned item already has changes nothing; the same
// anchor of an automatically placed one pins it where it is.
[[nodiscard]] std::optional<MarkEdit> itemAnchorEdit(const chart::ChartItem& item, PinAxes pins);
// Automatic or pinned placement; the anchor stays. "Change Anchor".
[[nodiscard]] std::optional<MarkEdit> itemPinnedEdit(const chart::ChartItem& item, bool pinned);

// --- Text item ---------------------------------------------------------------

[[nodiscard]] std::optional<MarkEdit> textColorEdit(const chart::TextItem& item, const chart::Color& color);
[[nodiscard]] std::optional<MarkEdit> textContentEdit(const chart::TextItem& item, const std::string& text);
// A segment index, limited to 0…2 (none selected counts as 0).
[[nodiscard]] std::optional<MarkEdit> textAlignmentEdit(const chart::TextItem& item, int segment);
[[nodiscard]] std::optional<MarkEdit> textVerticalAlignmentEdit(const chart::TextItem& item, int segment);
// Sizes 1…1000; the undo name says what changed.
[[nodiscard]] std::optional<MarkEdit> textFontEdit(const chart::TextItem& item, const chart::Font& font);
[[nodiscard]] std::optional<MarkEdit> textRotationEdit(const chart::TextItem& item, double degrees);

// --- An axis's title, in the text panel ------------------------------------

// The title's font (the style's label fields).
[[nodiscard]] chart::Font axisLabelFont(const chart::AxisItem& axis);
// Its colour: the label colour, else the axis's text colour.
[[nodiscard]] chart::Color axisLabelColor(const chart::AxisItem& axis);
[[nodiscard]] std::optional<MarkEdit> axisLabelColorEdit(const chart::AxisItem& axis, const chart::Color& color);
// An empty text removes the title ("Change Axis Label").
[[nodiscard]] std::optional<MarkEdit> axisLabelTextEdit(const chart::AxisItem& axis, const std::string& text);
[[nodiscard]] std::optional<MarkEdit> axisLabelAlignmentEdit(const chart::AxisItem& axis, int segment);
[[nodiscard]] std::optional<MarkEdit> axisLabelVerticalAlignmentEdit(const chart::AxisItem& axis, int segment);
[[nodiscard]] std::optional<MarkEdit> axisLabelFontEdit(const chart::AxisItem& axis, const chart::Font& font);
[[nodiscard]] std::optional<MarkEdit> axisLabelRotationEdit(const chart::AxisItem& axis, double degrees);

// --- Image item ------------------------------------------------------------------

// 0 Contain, 1 Cover, 2 Stretch (limited to 0…2).
[[nodiscard]] std::optional<MarkEdit> imageFitEdit(const chart::ImageItem& item, int segment);
// On: the whole chart, from the top left, behind the marks (z at most −10).
// Off: the fixed size at the centre, in front (z at least 105).
[[nodiscard]] std::optional<MarkEdit> imageFillChartEdit(const chart::ImageItem& item, bool fill);
[[nodiscard]] std::optional<MarkEdit> imageOpacityEdit(const chart::ImageItem& item, double opacity);
// 0…500; a negative value or one that is not a number is 0.
[[nodiscard]] std::optional<MarkEdit> imageCornersEdit(const chart::ImageItem& item, double radius);
[[nodiscard]] std::optional<MarkEdit> imageRotationEdit(const chart::ImageItem& item, double degrees);
// Another picture for the item: its size, place and style stay.
[[nodiscard]] std::optional<MarkEdit> imageReplaceEdit(const chart::ImageItem& item, const std::string& assetId,
    double pixelWidth, double pixelHeight);

} // namespace vorn::panels
