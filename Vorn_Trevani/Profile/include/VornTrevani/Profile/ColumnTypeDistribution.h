#pragma once
// The four kinds of column a profile's overview counts and its column
// cards filter by — text, numbers, dates and times, and the rest (booleans
// among them) — and the donut's slices of those counts. Values.

#include <VornCore/Preview/Schema.h>
#include <VornCore/Types/CastableTypeId.h>

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace vorn {

enum class ColumnTypeCategory { string, numeric, dateTime, other };

inline constexpr ColumnTypeCategory allColumnTypeCategories[] = {
    ColumnTypeCategory::string, ColumnTypeCategory::numeric, ColumnTypeCategory::dateTime, ColumnTypeCategory::other};

[[nodiscard]] ColumnTypeCategory columnTypeCategory(const CastableType& type);
[[nodiscard]] QString displayName(ColumnTypeCategory category);
// "#RRGGBB", or "#AARRGGBB" for the half-transparent grey of the rest.
[[nodiscard]] QString colorName(ColumnTypeCategory category);

struct ColumnTypeDistribution {
    std::map<ColumnTypeCategory, int> counts;

    // One count per column of the schema.
    [[nodiscard]] static ColumnTypeDistribution of(const Schema& schema);
    [[nodiscard]] int total() const;
    [[nodiscard]] int count(ColumnTypeCategory category) const;
    friend bool operator==(const ColumnTypeDistribution&, const ColumnTypeDistribution&) = default;
};

// One slice of the donut, in degrees on screen (0 points right, clockwise,
// −90 is the top), a gap of `gapDegrees` between neighbours.
struct DonutSlice {
    ColumnTypeCategory category = ColumnTypeCategory::string;
    double startAngle = 0;
    double endAngle = 0;
    friend bool operator==(const DonutSlice&, const DonutSlice&) = default;
};

[[nodiscard]] std::vector<DonutSlice> donutSlices(const ColumnTypeDistribution& distribution, double gapDegrees = 2);
// The category under an angle (degrees, as above) that lies in the ring;
// none in a gap or outside.
[[nodiscard]] std::optional<ColumnTypeCategory> donutHit(const std::vector<DonutSlice>& slices, double angle);

} // namespace vorn
