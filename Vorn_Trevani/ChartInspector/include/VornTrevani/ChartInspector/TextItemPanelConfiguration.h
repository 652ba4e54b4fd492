#pragma once
// Loading a chart text item into the text item panel. The panel itself (its
// sections and controls) is the item panels' own; this is the least of it
// that loading needs, as an interface the panel implements, and the loading
// step, which the exploration's inspector calls once it knows the selected
// element is a text item.
//
// Main thread.

#include "ChartSpec/Items/TextItem.h"

#include <QString>

#include <string>

namespace vorn::inspector {

// What the text item panel offers its loading, in the order loading uses it.
class TextItemPanelControls {
public:
    virtual ~TextItemPanelControls() = default;

    // The item the panel edits from now on.
    virtual void setTarget(const std::string& itemId) = 0;
    // The font section's current font, with no menu revert pending; the
    // section reloads its controls (family, weight, size, style) from it.
    virtual void loadFont(const chart::Font& font) = 0;
    // The colour input's value and its well.
    virtual void showColor(const chart::Color& color) = 0;
    virtual void showText(const QString& text) = 0;
    // Segment indexes in the order of the alignment option lists.
    virtual void selectAlignmentSegments(int horizontal, int vertical) = 0;
    virtual void setPositionBlockHidden(bool hidden) = 0;
    // `degrees` (0 ≤ d < 360) for the section and its dial; the angle field
    // shows `wholeDegrees`.
    virtual void showRotation(double degrees, int wholeDegrees) = 0;
    virtual void setRotationSectionShown(bool shown) = 0;
};

// Rotation modulo 360, plus 360 when negative (−90 → 270, 450 → 90).
[[nodiscard]] double normalizedRotation(double degrees);

// What the panel shows of a text: a text item's, or an axis title's (which
// the panel shows too, from the axis's label fields).
struct TextPanelContent {
    std::string targetId;
    chart::Font font;
    chart::Color color;
    std::string text;
    chart::TextAlignment alignment = chart::TextAlignment::center;
    chart::TextVerticalAlignment verticalAlignment = chart::TextVerticalAlignment::center;
    double rotation = 0;
};

// Target, font, colour, text, alignments (the first segment for a value not
// listed), position block hidden, rotation (the field rounded half away from
// zero: 359.6 shows 360), rotation section shown, in this order.
void configureTextItemPanel(const chart::TextItem& item, TextItemPanelControls& panel);
void configureTextItemPanel(const TextPanelContent& content, TextItemPanelControls& panel);

} // namespace vorn::inspector
