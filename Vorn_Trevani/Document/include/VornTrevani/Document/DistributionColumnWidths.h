#pragma once
// The widths the user gave a frame's distribution cards, kept in the
// settings under "DistributionColumnWidths-" and the frame id in upper case:
// a map from column name to width. A stored map with any value that is no
// number is ignored as a whole. Widths of columns that no longer exist stay
// stored (a later column of that name takes its width again).
//
// Main thread only (QSettings of the application).

#include <VornCore/Foundation/Uuid.h>

#include <QString>

#include <map>
#include <optional>
#include <string>

class QSettings;

namespace vorn {

using DistributionColumnWidthMap = std::map<std::string, double>;

namespace distributioncolumnwidths {

// A card without a stored width, and the narrowest width stored.
inline constexpr double defaultWidth = 300;
inline constexpr double maximumWidth = 2000;
// The narrowest width a drag of a card's edge hands on (before clamping).
inline constexpr double narrowestDrag = 100;

[[nodiscard]] QString settingsKey(const Uuid& frameId);

// A width as stored: at least 300, at most 2000.
[[nodiscard]] double clamped(double width);
// The width a drag by `dx` asks for from the stored width (300 when none).
[[nodiscard]] double dragged(std::optional<double> stored, double dx);

[[nodiscard]] DistributionColumnWidthMap read(const QSettings& settings, const Uuid& frameId);
void write(QSettings& settings, const Uuid& frameId, const DistributionColumnWidthMap& widths);
// The source frame's stored map, when it reads, under the copy's id.
void copy(QSettings& settings, const Uuid& from, const Uuid& to);
void remove(QSettings& settings, const Uuid& frameId);

} // namespace distributioncolumnwidths

} // namespace vorn
