/*
 * Builds tick formats and converts them to and from JSON. A format is a variant chosen by the
 * "type" key, and most cases carry a few settings with fallbacks. The template case holds another
 * format inside it, so both decoding and encoding recurse through the "inner" key, with a depth
 * guard on the decoding side. Decimals and unit ids are stored here as read; limits and unknown
 * units are dealt with when a value is formatted.
 */
#include "ChartSpec/Values/TickFormat.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

namespace {

enum class FormatType { automatic, none, number, currency, percent, date, dateAuto, custom, siCompact, dateStyle, measurement, wrapped };

} // namespace

template <>
struct EnumText<FormatType> {
    static constexpr std::string_view typeName = "TickFormat.FormatType";
    // Here the automatic case is spelled out in full, unlike the "auto" of the scale types. The
    // wrapped case is "template" in the document, a word C++ reserves. The 12 must match the
    // entries: with fewer, the rest would be filled with automatic and an empty text.
    static constexpr std::array<std::pair<FormatType, std::string_view>, 12> cases {{
        {FormatType::automatic, "automatic"},
        {FormatType::none, "none"},
        {FormatType::number, "number"},
        {FormatType::currency, "currency"},
        {FormatType::percent, "percent"},
        {FormatType::date, "date"},
        {FormatType::dateAuto, "dateAuto"},
        {FormatType::custom, "custom"},
        {FormatType::siCompact, "siCompact"},
        {FormatType::dateStyle, "dateStyle"},
        {FormatType::measurement, "measurement"},
        {FormatType::wrapped, "template"},
    }};
};

TickFormat TickFormat::measurement(UnitDimension dimension, std::string storedUnit, std::optional<std::string> displayUnit,
    int64_t decimals)
{
    return {Measurement {dimension, std::move(storedUnit), std::move(displayUnit), decimals}};
}

// A format can't contain itself by value, so the inner format and the template around it are each
// held through Indirect.
TickFormat TickFormat::wrapped(std::string prefix, std::string suffix, TickFormat inner)
{
    return {Indirect<Template>(Template {std::move(prefix), std::move(suffix), Indirect<TickFormat>(std::move(inner))})};
}

const TickFormat::Template* TickFormat::templateFormat() const
{
    // The first star reaches the Indirect box, the second the Template in it. The pointer leads
    // into this format, so it must not outlive the format or a change of its value.
    const auto* boxed = std::get_if<Indirect<Template>>(&value);
    return boxed ? &**boxed : nullptr;
}

TickFormat Codec<TickFormat>::decode(const Json& value, std::string_view what)
{
    // Templates nest; a crafted document could nest them without end.
    const json::DepthGuard guard("A tick format");
    const KeyedReader reader(value, what);
    switch (reader.read<FormatType>("type")) {
    case FormatType::automatic:
        return TickFormat::automatic();
    case FormatType::none:
        return TickFormat::none();
    case FormatType::number:
        return TickFormat::number(reader.read<int64_t>("decimals", 0));
    case FormatType::currency: {
        // Read into a local first because C++ doesn't fix the order in which arguments are
        // evaluated. This way a bad prefix is met before bad decimals.
        std::string prefix = reader.read<std::string>("prefix", "$");
        return TickFormat::currency(std::move(prefix), reader.read<int64_t>("decimals", 0));
    }
    case FormatType::percent:
        return TickFormat::percent(reader.read<int64_t>("decimals", 0));
    case FormatType::date:
        return TickFormat::date(reader.read<std::string>("pattern", "%b %Y"));
    case FormatType::dateAuto:
        return TickFormat::dateAuto();
    case FormatType::custom:
        return TickFormat::custom(reader.read<std::string>("pattern", ""));
    case FormatType::siCompact:
        return TickFormat::siCompact(reader.read<bool>("uppercase", false));
    case FormatType::dateStyle:
        return TickFormat::dateStyle(reader.read<DatePresetStyle>("style"));
    case FormatType::measurement: {
        const auto dimension = reader.read<UnitDimension>("dimension");
        // The id isn't looked up here. If the dimension has no such unit, formatting later prints
        // the bare number.
        std::string storedUnit = reader.read<std::string>("storedUnit");
        auto displayUnit = reader.readIfPresent<std::string>("displayUnit");
        return TickFormat::measurement(dimension, std::move(storedUnit), std::move(displayUnit), reader.read<int64_t>("decimals", 1));
    }
    case FormatType::wrapped: {
        std::string prefix = reader.read<std::string>("prefix", "");
        std::string suffix = reader.read<std::string>("suffix", "");
        // Comes back to this method for the nested format, while the guard above is still in scope
        // and counts the level. Without "inner" the template wraps the automatic format.
        TickFormat inner = reader.read<TickFormat>("inner", TickFormat::automatic());
        return TickFormat::wrapped(std::move(prefix), std::move(suffix), std::move(inner));
    }
    }
    dataCorrupted("Unknown tick format type");
}

Json Codec<TickFormat>::encode(const TickFormat& tickFormat)
{
    KeyedWriter writer;
    std::visit(
        [&](const auto& format) {
            using Case = std::decay_t<decltype(format)>;
            // Settings are written even when they equal the fallbacks, so {"type": "number"} is
            // written back with decimals 0.
            if constexpr (std::is_same_v<Case, TickFormat::Automatic>) {
                writer.write("type", FormatType::automatic);
            } else if constexpr (std::is_same_v<Case, TickFormat::None>) {
                writer.write("type", FormatType::none);
            } else if constexpr (std::is_same_v<Case, TickFormat::Number>) {
                writer.write("type", FormatType::number).write("decimals", format.decimals);
            } else if constexpr (std::is_same_v<Case, TickFormat::Currency>) {
                writer.write("type", FormatType::currency).write("prefix", format.prefix).write("decimals", format.decimals);
            } else if constexpr (std::is_same_v<Case, TickFormat::Percent>) {
                writer.write("type", FormatType::percent).write("decimals", format.decimals);
            } else if constexpr (std::is_same_v<Case, TickFormat::Date>) {
                writer.write("type", FormatType::date).write("pattern", format.pattern);
            } else if constexpr (std::is_same_v<Case, TickFormat::DateAuto>) {
                writer.write("type", FormatType::dateAuto);
            } else if constexpr (std::is_same_v<Case, TickFormat::Custom>) {
                writer.write("type", FormatType::custom).write("pattern", format.pattern);
            } else if constexpr (std::is_same_v<Case, TickFormat::SICompact>) {
                writer.write("type", FormatType::siCompact).write("uppercase", format.uppercase);
            } else if constexpr (std::is_same_v<Case, TickFormat::DateStyle>) {
                writer.write("type", FormatType::dateStyle).write("style", format.style);
            } else if constexpr (std::is_same_v<Case, TickFormat::Measurement>) {
                writer.write("type", FormatType::measurement)
                    .write("dimension", format.dimension)
                    .write("storedUnit", format.storedUnit)
                    .writeOrNull("displayUnit", format.displayUnit)
                    .write("decimals", format.decimals);
            } else {
                // What is left is the boxed template. A new alternative needs a branch above this
                // one, which treats its value as a box. Writing "inner" encodes the nested format
                // in the same way.
                const TickFormat::Template& wrapped = *format;
                writer.write("type", FormatType::wrapped)
                    .write("prefix", wrapped.prefix)
                    .write("suffix", wrapped.suffix)
                    .write("inner", *wrapped.inner);
            }
        },
        tickFormat.value);
    return writer.take();
}

} // namespace vorn::chart
