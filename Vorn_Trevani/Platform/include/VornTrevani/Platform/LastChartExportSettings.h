#pragma once
// The chart image export settings the user chose last
// ("Settings.LastChartExportSettings": the JSON bytes of the export settings
// record), so the next export sheet starts from them. The record itself, its
// fields and its lenient reading belong to the chart export; this only keeps
// its JSON.

#include <VornCore/Foundation/JsonFwd.h>

#include <optional>

class QSettings;

namespace vorn {

// The stored JSON; none when nothing is stored or the bytes are not JSON
// (such bytes stay in place until the next save).
[[nodiscard]] std::optional<Json> readLastChartExportSettings(const QSettings& settings);
[[nodiscard]] std::optional<Json> readLastChartExportSettings();

// None removes the key; a value is stored as its compact JSON bytes (a value
// that cannot be written as JSON removes the key).
void saveLastChartExportSettings(QSettings& settings, const std::optional<Json>& value);
void saveLastChartExportSettings(const std::optional<Json>& value);

} // namespace vorn
