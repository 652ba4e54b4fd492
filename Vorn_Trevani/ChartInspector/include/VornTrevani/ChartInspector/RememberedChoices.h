#pragma once
// The choices every palette input and gradient popover of the application
// opens on: the palette chosen last ("VornCharts.ColorPaletteInput.
// lastPaletteIndex") and the preset collection chosen last
// ("VornCharts.GradientWellPopover.lastPresetIndex"), kept in the settings.
//
// Reading is defensive: an index is a whole number written by us (an integer,
// or its decimal text as the settings file gives it back); anything else, and
// an absent key, reads as none. A stored index outside the list is left in
// place until the user chooses again.
//
// Main thread (QSettings of the application, or the one given).

#include <QString>

#include <optional>

class QSettings;

namespace vorn::inspector {

inline const QString lastPaletteIndexKey = QStringLiteral("VornCharts.ColorPaletteInput.lastPaletteIndex");
inline const QString lastPresetIndexKey = QStringLiteral("VornCharts.GradientWellPopover.lastPresetIndex");

[[nodiscard]] std::optional<int> readRememberedIndex(const QSettings& settings, const QString& key);
void rememberIndex(QSettings& settings, const QString& key, int index);

// The stored index when it lies within 0...count − 1, else 0.
[[nodiscard]] int rememberedIndexWithin(const QSettings& settings, const QString& key, int count);

} // namespace vorn::inspector
