/*
 * Converts axis domains, tick counts and grid styling to and from JSON. Domains and tick counts
 * are variants: decoding reads "type" first and then just the keys of that case, and encoding
 * visits the variant to write the same keys back. Grid is a plain record whose optional keys have
 * fallbacks.
 */
#include "ChartSpec/Values/Scales.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

namespace {

enum class DomainType { automatic, nice, fixed, values };
enum class TickType { automatic, fixed, values };

} // namespace

template <>
struct EnumText<DomainType> {
    // The type name and texts here are separate from those of TickType, although three of the
    // words are the same in both tables.
    static constexpr std::string_view typeName = "DomainSpec.DomainType";
    static constexpr std::array<std::pair<DomainType, std::string_view>, 4> cases {{
        {DomainType::automatic, "auto"},
        {DomainType::nice, "nice"},
        {DomainType::fixed, "fixed"},
        {DomainType::values, "values"},
    }};
};

template <>
struct EnumText<TickType> {
    static constexpr std::string_view typeName = "TickCount.TickType";
    static constexpr std::array<std::pair<TickType, std::string_view>, 3> cases {{
        {TickType::automatic, "auto"},
        {TickType::fixed, "fixed"},
        {TickType::values, "values"},
    }};
};

// Built on the first call and then shared by its callers. The reference stays valid until the
// program's static objects are destroyed, so callers need no copy to hold on to it.
const Grid& Grid::defaultGrid()
{
    static const Grid grid {Color::srgb(0, 0, 0, 0.08), 1, {}, EdgeInsets::zero()};
    return grid;
}

DomainSpec Codec<DomainSpec>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    switch (reader.read<DomainType>("type")) {
    case DomainType::automatic:
        return DomainSpec::automatic();
    case DomainType::nice:
        return DomainSpec::nice();
    case DomainType::fixed: {
        // Both bounds are doubles read without a fallback; min must be passed first, as a swap
        // would compile.
        const double min = reader.read<double>("min");
        const double max = reader.read<double>("max");
        return DomainSpec::fixed(min, max);
    }
    case DomainType::values:
        return DomainSpec::values(reader.read<std::vector<LiteralValue>>("values"));
    }
    dataCorrupted("Unknown domain type");
}

Json Codec<DomainSpec>::encode(const DomainSpec& domainSpec)
{
    KeyedWriter writer;
    std::visit(
        [&](const auto& domain) {
            using Case = std::decay_t<decltype(domain)>;
            // The last branch uses domain.values, so a new alternative that lacks such a member
            // won't compile until it gets a branch of its own.
            if constexpr (std::is_same_v<Case, DomainSpec::Auto>)
                writer.write("type", DomainType::automatic);
            else if constexpr (std::is_same_v<Case, DomainSpec::Nice>)
                writer.write("type", DomainType::nice);
            else if constexpr (std::is_same_v<Case, DomainSpec::Fixed>)
                writer.write("type", DomainType::fixed).write("min", domain.min).write("max", domain.max);
            else
                writer.write("type", DomainType::values).write("values", domain.values);
        },
        domainSpec.value);
    return writer.take();
}

TickCount Codec<TickCount>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    switch (reader.read<TickType>("type")) {
    case TickType::automatic:
        // The spacing falls back to 80 and is written out by encode, so a bare "auto" comes back
        // with maxDensityPx set to 80.
        return TickCount::automatic(reader.read<double>("maxDensityPx", 80.0));
    case TickType::fixed:
        return TickCount::fixed(reader.read<int64_t>("count"));
    case TickType::values:
        return TickCount::values(reader.read<std::vector<LiteralValue>>("values"));
    }
    dataCorrupted("Unknown tick count type");
}

Json Codec<TickCount>::encode(const TickCount& tickCount)
{
    KeyedWriter writer;
    std::visit(
        [&](const auto& count) {
            using Case = std::decay_t<decltype(count)>;
            if constexpr (std::is_same_v<Case, TickCount::Auto>)
                writer.write("type", TickType::automatic).write("maxDensityPx", count.maxDensityPx);
            else if constexpr (std::is_same_v<Case, TickCount::Fixed>)
                writer.write("type", TickType::fixed).write("count", count.count);
            else
                writer.write("type", TickType::values).write("values", count.values);
        },
        tickCount.value);
    return writer.take();
}

// Color is the one key without a fallback. A document holding just a color gives width 1, no
// dashes and zero overflow.
Grid Codec<Grid>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    Grid grid;
    grid.color = reader.read<Color>("color");
    grid.width = reader.read<double>("width", 1.0);
    grid.dashArray = reader.read<std::vector<double>>("dashArray", {});
    grid.overflow = reader.read<EdgeInsets>("overflow", EdgeInsets::zero());
    return grid;
}

Json Codec<Grid>::encode(const Grid& grid)
{
    KeyedWriter writer;
    writer.write("color", grid.color).write("width", grid.width).write("dashArray", grid.dashArray);
    // Zero overflow is left out, and decode restores it from its fallback, so nothing is lost.
    // Width and dashes are written even at their fallback values.
    if (!grid.overflow.isZero())
        writer.write("overflow", grid.overflow);
    return writer.take();
}

} // namespace vorn::chart
