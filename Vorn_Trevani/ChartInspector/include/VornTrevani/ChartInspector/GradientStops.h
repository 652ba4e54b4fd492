#pragma once
// The value every gradient control edits: an ordered list of colour stops,
// kept in the order it was built or edited. Painting and sampling work on an
// ordered copy (ascending position, equal positions in their given order);
// the owner's list never changes by being painted or sampled.
//
// Pure; any thread.

#include "ChartSpec/Values/Color.h"

#include <QMetaType>

#include <vector>

namespace vorn::inspector {

struct ColorScaleStop {
    // 0 is the start (left), 1 the end; any value is accepted.
    double position = 0;
    chart::Color color;

    friend bool operator==(const ColorScaleStop&, const ColorScaleStop&) = default;
};

using ColorStops = std::vector<ColorScaleStop>;

// System blue at 0, system red at 1: what a new gradient well and editor hold.
[[nodiscard]] ColorStops defaultColorStops();

// Ascending position; equal positions keep their order.
[[nodiscard]] ColorStops orderedStops(ColorStops stops);

// Red, green, blue and alpha interpolated linearly: c = a + t × (b − a)
// (exactly a at 0 and b at 1).
[[nodiscard]] chart::Color mixColors(const chart::Color& a, const chart::Color& b, double t);

// The colour of the ordered stops at `t`: the first stop's at or before its
// position, the last stop's at or after its, else the first neighbouring pair
// around t mixed (a pair at one position gives its first colour); `empty`
// without stops, the last colour when t is no number.
[[nodiscard]] chart::Color sampleStops(const ColorStops& stops, double t, const chart::Color& empty);

// A stop list painted in step mode: each stop's colour from its position to
// the next stop's (the last to 1). Fractions of the width, in order.
struct StepBand {
    double from = 0;
    double to = 0;
    chart::Color color;
    friend bool operator==(const StepBand&, const StepBand&) = default;
};
[[nodiscard]] std::vector<StepBand> stepBands(const ColorStops& stops);

} // namespace vorn::inspector

Q_DECLARE_METATYPE(vorn::inspector::ColorStops)
