#pragma once
// The rules of the constant fill editor: what its controls show for a fill,
// the gradient its controls make, and the colour its hex and opacity fields
// make. The section keeps no fill of its own; these functions read and make
// the values its controls hold.
//
// Pure; any thread.

#include "VornTrevani/ChartInspector/FillValue.h"
#include "VornTrevani/ChartInspector/GradientStops.h"

#include <QString>

#include <optional>

namespace vorn::inspector {

// Everything the section's controls show for one fill.
struct FillControls {
    bool isGradient = false;
    chart::Color color;
    QString hex;
    double opacityPercent = 100;
    ColorStops wellStops;
    double angle = 90;
};

// A solid colour shows itself (hex without alpha, opacity its alpha in whole
// percent) and a gradient from it to its transparent self at 90°; a gradient
// shows opaque black in the solid row and its own stops and angle.
[[nodiscard]] FillControls fillControls(const FillValue& fill);

// The gradient of the well's stops (positions limited to 0...1, at least two
// stops: the only one's colour twice, or black) at the angle, linear, in the
// object's bounding box. Step mode plays no part.
[[nodiscard]] chart::GradientSpec fillGradient(const ColorStops& wellStops, double angle);

// The hex field's colour: "#" and the text read as three, six or eight
// digits, with the opacity field's alpha (opacity / 100). A text that
// already starts with "#" reads as none.
[[nodiscard]] std::optional<chart::Color> colorFromHexField(const QString& text, double opacityPercent);
// The colour with the opacity field's alpha.
[[nodiscard]] chart::Color colorWithOpacity(const chart::Color& color, double opacityPercent);
// round(alpha × 100).
[[nodiscard]] double opacityPercent(const chart::Color& color);

// (360 − angle) mod 360 and (540 − angle) mod 360: a mirror across the
// vertical and the horizontal axis.
[[nodiscard]] double flippedHorizontally(double angle);
[[nodiscard]] double flippedVertically(double angle);

} // namespace vorn::inspector
