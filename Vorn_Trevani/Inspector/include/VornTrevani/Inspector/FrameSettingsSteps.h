#pragma once
// The steps of the inspector's "Settings" tab: text sizes 8 to 16 points by
// 2, column widths 50 to 200 points by 25, as slider positions; and writing a
// frame's new text style, which its table applies at once.
//
// Pure, except changeFrameSettings (main thread).

#include "VornTrevani/Document/DataFrameSettings.h"

#include <array>

namespace vorn {

class DataFrame;

inline constexpr std::array<double, 5> frameFontSizes{8, 10, 12, 14, 16};
inline constexpr std::array<double, 7> frameColumnWidths{50, 75, 100, 125, 150, 175, 200};

// The slider position of a value: the nearest step (values outside the range
// take its end).
[[nodiscard]] int fontSizePosition(double size);
[[nodiscard]] int columnsWidthPosition(double width);
// The value of a slider position (clamped into the steps).
[[nodiscard]] double fontSizeAt(int position);
[[nodiscard]] double columnsWidthAt(int position);

// Stores `settings` as the frame's, counts an unsaved change of its document
// and announces them to the frame's views (nothing when they are
// unchanged). Not undoable.
void changeFrameSettings(DataFrame& frame, const DataFrameSettings& settings);

} // namespace vorn
