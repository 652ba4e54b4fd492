#pragma once
// A chart specification: one value that describes a chart completely. It is
// written as JSON text for the chart page and stored in project documents.
//
// JSON, keys in written order:
//   "version"          always 2 (ignored when reading; the migration uses it)
//   "coordinateSystem" "cartesian" (missing or null reads as cartesian)
//   "margin"           edge insets (missing or null: all 0)
//   "background"       a colour or null
//   "data"             the data table (missing or null: the empty table)
//   "animation"        {"durationMs", "easing"} or null
//   "items"            array of items (required)
//   "interactions"     array of interactions (a missing key is an empty
//                      list; a present one, null included, must be an array)
// Any error fails the whole chart: no item or interaction is skipped.
//
// Stored text goes through Chart::fromMigratingJson, which migrates it first; a
// chart nested in another message is read with Codec<Chart> as it is.
//
// Values: copies are independent; any thread may use its own copy.

#include "ChartSpec/Chart/ChartItem.h"
#include "ChartSpec/Interactions/ChartInteraction.h"
#include "ChartSpec/Values/DataTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace vorn::chart {

enum class CoordinateSystem { cartesian };

template <>
struct EnumText<CoordinateSystem> {
    static constexpr std::string_view typeName = "CoordinateSystem";
    static constexpr std::array<std::pair<CoordinateSystem, std::string_view>, 1> cases {{
        {CoordinateSystem::cartesian, "cartesian"},
    }};
};

struct ChartAnimation {
    enum class Easing { linear, easeIn, easeOut, easeInOut };

    int64_t durationMs = 0;
    Easing easing = Easing::linear;

    // A negative duration becomes 0.
    static ChartAnimation milliseconds(int64_t durationMs, Easing easing);
    // Seconds x 1000 rounded to the nearest integer (halves away from zero),
    // then negative results become 0. A duration that is not finite or does
    // not fit 64 bits once scaled is a caller error that stops the program.
    static ChartAnimation seconds(double seconds, Easing easing);

    friend bool operator==(const ChartAnimation&, const ChartAnimation&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(durationMs, easing); }
};

template <>
struct EnumText<ChartAnimation::Easing> {
    static constexpr std::string_view typeName = "ChartAnimation.Easing";
    static constexpr std::array<std::pair<ChartAnimation::Easing, std::string_view>, 4> cases {{
        {ChartAnimation::Easing::linear, "linear"},
        {ChartAnimation::Easing::easeIn, "easeIn"},
        {ChartAnimation::Easing::easeOut, "easeOut"},
        {ChartAnimation::Easing::easeInOut, "easeInOut"},
    }};
};

struct Chart {
    CoordinateSystem coordinateSystem = CoordinateSystem::cartesian;
    EdgeInsets margin;
    std::optional<Color> background;
    DataTable data;
    // In list order everywhere; drawing order is sortedItems().
    std::vector<ChartItem> items;
    std::vector<ChartInteraction> interactions;
    std::optional<ChartAnimation> animation;

    [[nodiscard]] Chart withAnimation(std::optional<ChartAnimation> newAnimation) const;
    // The items by ascending zIndex; equal zIndex keeps list order.
    [[nodiscard]] std::vector<const ChartItem*> sortedItems() const;
    // The data columns the items read, each once, in order of first use
    // (items in list order).
    [[nodiscard]] std::vector<std::string> referencedFields() const;

    // Compact JSON text, keys in written order. Throws vorn::EncodingError
    // for a number that is not finite anywhere in the chart; text that is not
    // valid UTF-8 gives "{}".
    [[nodiscard]] std::string jsonString() const;
    // Reads stored text: parse (a DecodingError for text that is not JSON or
    // nests too deep), require an object (ChartSpecMigrationError
    // notAnObject), migrate (its errors), then read the chart (a
    // DecodingError).
    static Chart fromMigratingJson(std::string_view text);

    // The coordinate system has one value and takes no part.
    friend bool operator==(const Chart&, const Chart&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(margin, background, data, items, interactions, animation); }
};

template <>
struct Codec<ChartAnimation> {
    static ChartAnimation decode(const Json& value, std::string_view what);
    static Json encode(const ChartAnimation& animation);
};

template <>
struct Codec<Chart> {
    static Chart decode(const Json& value, std::string_view what);
    static Json encode(const Chart& chart);
};

} // namespace vorn::chart
