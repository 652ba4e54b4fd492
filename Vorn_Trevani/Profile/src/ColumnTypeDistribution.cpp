/*
 * Sorts a schema's columns into four coarse type categories, counts them, and turns the counts
 * into the angles of a donut chart. The counts flow from ColumnTypeDistribution::of into
 * donutSlices, and donutHit maps a pointer angle back to a category using those same slices.
 * Angles are in degrees, starting at -90 and growing by each category's share of 360, so both
 * functions must agree on that start.
 */
#include "VornTrevani/Profile/ColumnTypeDistribution.h"

#include "VornTrevani/Profile/ProfileText.h"

#include <cmath>

namespace vorn {

ColumnTypeCategory columnTypeCategory(const CastableType& type)
{
    if (type.isNumeric())
        return ColumnTypeCategory::numeric;
    if (type.isDate())
        return ColumnTypeCategory::dateTime;
    if (type.id == CastableTypeId::String)
        return ColumnTypeCategory::string;
    return ColumnTypeCategory::other;
}

QString displayName(ColumnTypeCategory category)
{
    switch (category) {
    case ColumnTypeCategory::string: return profileText("column_type.string", "Text");
    case ColumnTypeCategory::numeric: return profileText("column_type.numeric", "Numeric");
    case ColumnTypeCategory::dateTime: return profileText("column_type.date_time", "Date & Time");
    case ColumnTypeCategory::other: break;
    }
    return profileText("column_type.other", "Other");
}

QString colorName(ColumnTypeCategory category)
{
    switch (category) {
    case ColumnTypeCategory::string: return QStringLiteral("#007AFF");
    case ColumnTypeCategory::numeric: return QStringLiteral("#5856D6");
    case ColumnTypeCategory::dateTime: return QStringLiteral("#30B0C7");
    case ColumnTypeCategory::other: break;
    }
    return QStringLiteral("#808E8E93");
}

ColumnTypeDistribution ColumnTypeDistribution::of(const Schema& schema)
{
    ColumnTypeDistribution distribution;
    // Only categories that occur get an entry here; count() answers 0 for the others.
    for (const SchemaItem& item : schema.columns)
        ++distribution.counts[columnTypeCategory(item.type)];
    return distribution;
}

int ColumnTypeDistribution::total() const
{
    int sum = 0;
    for (const auto& [category, count] : counts)
        sum += count;
    return sum;
}

int ColumnTypeDistribution::count(ColumnTypeCategory category) const
{
    const auto found = counts.find(category);
    return found != counts.end() ? found->second : 0;
}

// Categories without columns are dropped first, so they take up neither an angle nor a gap. With
// kept counts 3 and 1 and a gap of 4, the sweeps are 270 and 90, and the slices run from -88 to
// 178 and from 182 to 268.
std::vector<DonutSlice> donutSlices(const ColumnTypeDistribution& distribution, double gapDegrees)
{
    std::vector<std::pair<ColumnTypeCategory, int>> kept;
    for (const ColumnTypeCategory category : allColumnTypeCategories)
        if (const int count = distribution.count(category); count > 0)
            kept.emplace_back(category, count);
    const int total = distribution.total();
    if (kept.empty() || total <= 0)
        return {};
    // A single category is a whole ring without a gap.
    const double half = kept.size() == 1 ? 0 : gapDegrees / 2;
    std::vector<DonutSlice> slices;
    double angle = -90;
    for (const auto& [category, count] : kept) {
        const double sweep = static_cast<double>(count) / total * 360;
        slices.push_back({category, angle + half, angle + sweep - half});
        angle += sweep;
    }
    return slices;
}

// Any angle is accepted, also negative ones or several turns: -100 becomes -10 after the shift,
// 350 after the wrap and 260 in the slices' range. An angle that falls in a gap hits nothing.
std::optional<ColumnTypeCategory> donutHit(const std::vector<DonutSlice>& slices, double angle)
{
    // Bring the angle into the slices' turn, which starts at the top.
    double turned = std::fmod(angle + 90, 360);
    // std::fmod keeps the sign of its first argument, so a negative remainder needs one more turn.
    if (turned < 0)
        turned += 360;
    turned -= 90;
    for (const DonutSlice& slice : slices)
        if (turned >= slice.startAngle && turned <= slice.endAngle)
            return slice.category;
    return std::nullopt;
}

} // namespace vorn
