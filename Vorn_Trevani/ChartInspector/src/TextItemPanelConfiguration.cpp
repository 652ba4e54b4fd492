/*
 * Loads a text item's values into the panel controls in a fixed order. The item overload packs its
 * fields into a content value and passes it to the other overload, so both take the same path.
 */
#include "VornTrevani/ChartInspector/TextItemPanelConfiguration.h"

#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/Controls/NumberText.h"

#include <algorithm>
#include <cmath>

namespace vorn::inspector {
namespace {

template <class Value>
int segmentOf(const std::vector<Value>& options, Value value)
{
    const auto found = std::find(options.begin(), options.end(), value);
    // An alignment missing from the options selects the first segment.
    return found == options.end() ? 0 : int(found - options.begin());
}

} // namespace

double normalizedRotation(double degrees)
{
    // fmod keeps the sign: -90 stays -90 and becomes 270 below, while 450 gives 90.
    double d = std::fmod(degrees, 360.0);
    if (d < 0)
        d += 360;
    // fmod of a tiny negative angle plus 360 can round to 360 itself.
    return d >= 360 ? 0 : d;
}

void configureTextItemPanel(const chart::TextItem& item, TextItemPanelControls& panel)
{
    configureTextItemPanel(
        TextPanelContent {item.id(), item.font, item.color, item.text, item.alignment, item.verticalAlignment, item.rotation},
        panel);
}

void configureTextItemPanel(const TextPanelContent& content, TextItemPanelControls& panel)
{
    panel.setTarget(content.targetId);
    panel.loadFont(content.font);
    panel.showColor(content.color);
    panel.showText(QString::fromStdString(content.text));
    panel.selectAlignmentSegments(segmentOf(InspectorSectionBuilder::horizontalAlignmentOptions(), content.alignment),
        segmentOf(InspectorSectionBuilder::verticalAlignmentOptions(), content.verticalAlignment));
    panel.setPositionBlockHidden(true);
    const double degrees = normalizedRotation(content.rotation);
    // Rounding follows normalizing, so 359.6 is shown as 360 beside an exact 359.6.
    panel.showRotation(degrees, roundedToInt(degrees));
    panel.setRotationSectionShown(true);
}

} // namespace vorn::inspector
