#pragma once
// The canvas's dot grid: one 24-point tile used as a graphics view's
// background brush, so that it scales with the zoom and costs one cached
// pixmap. The change history's graph draws on the same ground.

#include <QBrush>
#include <QPalette>

namespace vorn {

[[nodiscard]] QBrush dotGridBackground(const QPalette& palette);

} // namespace vorn
