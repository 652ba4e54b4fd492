#pragma once
// What the marks share: their default colours and the strict readers of the
// keys whose first-format forms the migration rewrites.

#include "ChartSpec/Items/MarkStyle.h"
#include "ChartSpec/Values/Bindings.h"
#include "ChartSpec/Values/SeriesEncoding.h"

#include <string>
#include <vector>

namespace vorn::chart {

// The fill of bar, area, point, cell and function-plot marks.
inline constexpr Color defaultMarkColor = Color::srgb(0.35, 0.34, 0.84, 1);
// The stroke of line, rule and function-plot marks.
inline constexpr Color defaultLineColor = Color::srgb(0.1, 0.1, 0.1, 1);

// "series" of bar, line and area marks: a missing or null key is
// keyNotFound with a message naming the migration.
std::vector<SeriesEncoding> decodeSeriesEncodings(const KeyedReader& reader, std::string_view key = "series");
// "cornerRadius" of bar and cell marks: a missing or null key is keyNotFound,
// a value that is not a corner-radii object (the bare number of the first
// format) a type mismatch, both with messages naming the migration.
CornerRadii decodeCornerRadii(const KeyedReader& reader, std::string_view key = "cornerRadius");

// Appends the field names a binding reads (nothing for constants).
void appendField(std::vector<std::string>& fields, const std::string* name);
void appendLabelField(std::vector<std::string>& fields, const std::optional<MarkLabel>& label);

} // namespace vorn::chart
