/*
 * Builds, copies, queries and stores charts as JSON text. Stored text goes through
 * fromMigratingJson, which parses it, lifts the tree to the current version and only then hands it
 * to the codec, since Codec<Chart>::decode reads a single shape and does not look at the version.
 * Writing runs the other way: jsonString encodes the chart with the current version and dumps the
 * tree. The query methods walk the items in list order and leave the chart unchanged.
 */
#include "ChartSpec/Chart/Chart.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Chart/ChartSpecMigration.h"
#include "ChartSpec/Support/Precondition.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace vorn::chart {

namespace {

// Stored charts are a few levels deep (chart, items, a style, a gradient, its
// stops, a colour); the bound only keeps crafted text from exhausting the
// stack in the recursive walks that follow parsing.
constexpr int maximumStoredDepth = 512;

} // namespace

// A negative duration becomes 0: milliseconds(-5, easing) lasts 0 ms.
ChartAnimation ChartAnimation::milliseconds(int64_t durationMs, Easing easing) { return {durationMs < 0 ? 0 : durationMs, easing}; }

ChartAnimation ChartAnimation::seconds(double seconds, Easing easing)
{
    // For example 0.0625 s scales to 62.5 and gives 63 ms; -0.0625 s gives -63, which milliseconds
    // then raises to 0.
    const double scaled = std::round(seconds * 1000.0); // halves away from zero
    // This must come before the cast, which is undefined for NaN or a value out of range. The
    // upper bound is exclusive because 2^63 itself does not fit, and the largest 64-bit integer
    // has no exact double.
    precondition(std::isfinite(scaled) && scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0,
        "an animation duration must be finite and fit 64 bits in milliseconds");
    return milliseconds(static_cast<int64_t>(scaled), easing);
}

Chart Chart::withAnimation(std::optional<ChartAnimation> newAnimation) const
{
    // The receiver stays as it was; passing nullopt gives a copy without an animation.
    Chart copy = *this;
    copy.animation = newAnimation;
    return copy;
}

// The pointers refer to this chart's own items, so they hold only while the chart lives and its
// item list is not changed.
std::vector<const ChartItem*> Chart::sortedItems() const
{
    std::vector<const ChartItem*> sorted;
    sorted.reserve(items.size());
    for (const ChartItem& item : items)
        sorted.push_back(&item);
    // Stability keeps items of equal zIndex in list order: zIndex 1, 0, 1 gives the second item,
    // then the first, then the third.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const ChartItem* a, const ChartItem* b) { return a->fields().zIndex < b->fields().zIndex; });
    return sorted;
}

std::vector<std::string> Chart::referencedFields() const
{
    std::vector<std::string> fields;
    std::unordered_set<std::string> seen;
    for (const ChartItem& item : items) {
        for (std::string& field : item.referencedFields()) {
            // The set takes a copy of the name, so the string can still be moved into the result.
            // Fields therefore come out once each, in the order they are first met.
            if (seen.insert(field).second)
                fields.push_back(std::move(field));
        }
    }
    return fields;
}

std::string Chart::jsonString() const
{
    const Json json = encodeValue(*this);
    try {
        return json.dump();
    } catch (const Json::type_error&) {
        // A text field that is not valid UTF-8.
        return "{}";
    }
}

Chart Chart::fromMigratingJson(std::string_view text)
{
    const Json parsed = json::parse(text, maximumStoredDepth);
    // A bare number, string or null fails here as corrupted data, while an array passes on to the
    // next check and fails as a migration error, so callers meet two exception types.
    if (!parsed.is_object() && !parsed.is_array())
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            "The data is not valid JSON: the top level is neither an object nor an array.");
    if (!parsed.is_object())
        throw ChartSpecMigrationError::notAnObject();
    return decodeValue<Chart>(ChartSpecMigration::migrate(parsed), "the chart");
}

ChartAnimation Codec<ChartAnimation>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ChartAnimation animation;
    animation.durationMs = reader.read<int64_t>("durationMs");
    animation.easing = reader.read<ChartAnimation::Easing>("easing");
    return animation;
}

Json Codec<ChartAnimation>::encode(const ChartAnimation& animation)
{
    return KeyedWriter().write("durationMs", animation.durationMs).write("easing", animation.easing).take();
}

Chart Codec<Chart>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    Chart chart;
    chart.coordinateSystem = reader.read<CoordinateSystem>("coordinateSystem", CoordinateSystem::cartesian);
    chart.margin = reader.read<EdgeInsets>("margin", EdgeInsets::zero());
    chart.background = reader.readIfPresent<Color>("background");
    // An absent or null table becomes the empty table, so the data member is set either way.
    if (auto data = reader.readIfPresent<DataTable>("data"))
        chart.data = std::move(*data);
    else
        chart.data = DataTable::empty();
    chart.animation = reader.readIfPresent<ChartAnimation>("animation");
    chart.items = reader.read<std::vector<ChartItem>>("items");
    // A missing key is an empty list, but a null one is not an array.
    if (reader.contains("interactions"))
        chart.interactions = reader.read<std::vector<ChartInteraction>>("interactions");
    return chart;
}

Json Codec<Chart>::encode(const Chart& chart)
{
    // The version written is the build's own, not one kept in the chart, so migrate has no step to
    // run when this text is read back.
    return KeyedWriter()
        .write("version", ChartSpecMigration::currentVersion)
        .write("coordinateSystem", chart.coordinateSystem)
        .write("margin", chart.margin)
        .writeOrNull("background", chart.background)
        .write("data", chart.data)
        .writeOrNull("animation", chart.animation)
        .write("items", chart.items)
        .write("interactions", chart.interactions)
        .take();
}

} // namespace vorn::chart
