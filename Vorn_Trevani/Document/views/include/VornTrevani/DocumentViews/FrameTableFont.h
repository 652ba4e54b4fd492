#pragma once
// The font a frame's table draws its cells in, from the frame's text style
// (DataFrameSettings): the system's fixed-pitch font for `mono`, the
// application font for `system`, and "Times New Roman" or "Calibri" only when
// a family of exactly that name is installed: fontconfig would silently
// substitute another family for a missing one, so a missing family makes no
// font and the table keeps the one it has.
//
// The size is the style's, given at 96 dots per inch (Qt's points are 1/72
// inch). Main thread only (the font database).

#include "VornTrevani/Document/DataFrameSettings.h"

#include <QFont>
#include <QString>

#include <optional>

namespace vorn {

[[nodiscard]] std::optional<QFont> frameTableFont(const DataFrameSettings& settings);
// Whether a family of exactly this name is installed (letter case aside).
[[nodiscard]] bool isFontFamilyInstalled(const QString& family);
// The family the `mono` style actually draws with (the system's fixed font
// as resolved on this machine).
[[nodiscard]] QString monospacedFamilyName();

} // namespace vorn
