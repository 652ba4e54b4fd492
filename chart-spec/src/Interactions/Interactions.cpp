/*
 * Holds the JSON codecs for the chart interactions and for row values, and the ChartInteraction
 * wrapper around a variant of the kinds. Decoding enters at decodeChartInteraction, which reads
 * "type" and lets decodeKind search the variant for a kind with that tag; encoding visits the
 * variant and calls the codec of the kind held. The kind codecs fill in defaults for missing
 * settings on reading and write the settings out explicitly, so a document that has been through
 * both no longer depends on those defaults.
 */
#include "ChartSpec/Interactions/ChartInteraction.h"
#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Interactions/RowValue.h"

namespace vorn::chart {

PointHoverChrome Codec<PointHoverChrome>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    PointHoverChrome chrome;
    // The edges and both colors have no fallback: hover chrome that is there at all must bring
    // them.
    chrome.binEdges = reader.read<std::vector<double>>("binEdges");
    chrome.binFill = reader.read<Color>("binFill");
    chrome.ruleColor = reader.read<Color>("ruleColor");
    chrome.ruleWidth = reader.read<double>("ruleWidth", 1.0);
    chrome.showRules = reader.read<bool>("showRules", true);
    return chrome;
}

Json Codec<PointHoverChrome>::encode(const PointHoverChrome& chrome)
{
    return KeyedWriter()
        .write("binEdges", chrome.binEdges)
        .write("binFill", chrome.binFill)
        .write("ruleColor", chrome.ruleColor)
        .write("ruleWidth", chrome.ruleWidth)
        .write("showRules", chrome.showRules)
        .take();
}

PointHoverInteraction Codec<PointHoverInteraction>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    PointHoverInteraction hover;
    // id is the sole setting without a fallback. An object with just "type" and "id" gives a
    // radius of 24, emitLeave on, nearest mode, a dot indicator of width 1 and no haptics, with
    // the indicator color and hover chrome left unset.
    hover.id = reader.read<std::string>("id");
    hover.radiusPx = reader.read<double>("radiusPx", 24.0);
    hover.emitLeave = reader.read<bool>("emitLeave", true);
    hover.mode = reader.read<PointHoverMode>("mode", PointHoverMode::nearest);
    hover.showIndicator = reader.read<bool>("showIndicator", true);
    hover.indicatorStyle = reader.read<PointHoverIndicatorStyle>("indicatorStyle", PointHoverIndicatorStyle::dot);
    hover.indicatorColor = reader.readIfPresent<Color>("indicatorColor");
    hover.indicatorWidth = reader.read<double>("indicatorWidth", 1.0);
    hover.haptics = reader.read<HapticConfig>("haptics", HapticConfig::none());
    hover.hoverChrome = reader.readIfPresent<PointHoverChrome>("hoverChrome");
    return hover;
}

Json Codec<PointHoverInteraction>::encode(const PointHoverInteraction& hover)
{
    // Unset options go through writeOrNull, where the event codecs use writeIfPresent;
    // KeyedReader::valueOf treats a null like a missing key. Whole numbers lose their fraction in
    // Codec<double>::encode, so the default radius 24.0 comes out as 24.
    return KeyedWriter()
        .write("type", std::string(PointHoverInteraction::tag))
        .write("id", hover.id)
        .write("radiusPx", hover.radiusPx)
        .write("emitLeave", hover.emitLeave)
        .write("mode", hover.mode)
        .write("showIndicator", hover.showIndicator)
        .write("indicatorStyle", hover.indicatorStyle)
        .writeOrNull("indicatorColor", hover.indicatorColor)
        .write("indicatorWidth", hover.indicatorWidth)
        .write("haptics", hover.haptics)
        .writeOrNull("hoverChrome", hover.hoverChrome)
        .take();
}

RangeInteraction Codec<RangeInteraction>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    RangeInteraction range;
    range.id = reader.read<std::string>("id");
    range.orientation = reader.read<RangeOrientation>("orientation", RangeOrientation::x);
    // The fallbacks 3.0, 0.3 and 1.0 in this method are repeated in
    // Codec<RectSelectInteraction>::decode, and a change to one codec doesn't reach the other.
    range.dragThresholdPx = reader.read<double>("dragThresholdPx", 3.0);
    range.haptics = reader.read<HapticConfig>("haptics", HapticConfig::none());
    // Optional here, whereas PointHoverChrome requires its binEdges.
    range.binEdges = reader.readIfPresent<std::vector<double>>("binEdges");
    range.suppressPeerChrome = reader.read<bool>("suppressPeerChrome", false);
    range.selectionFill = reader.readIfPresent<Color>("selectionFill");
    range.dimOpacity = reader.read<double>("dimOpacity", 0.3);
    range.edgeStroke = reader.readIfPresent<Color>("edgeStroke");
    range.edgeStrokeWidth = reader.read<double>("edgeStrokeWidth", 1.0);
    return range;
}

Json Codec<RangeInteraction>::encode(const RangeInteraction& range)
{
    return KeyedWriter()
        .write("type", std::string(RangeInteraction::tag))
        .write("id", range.id)
        .write("orientation", range.orientation)
        .write("dragThresholdPx", range.dragThresholdPx)
        .write("haptics", range.haptics)
        .writeOrNull("binEdges", range.binEdges)
        .write("suppressPeerChrome", range.suppressPeerChrome)
        .writeOrNull("selectionFill", range.selectionFill)
        .write("dimOpacity", range.dimOpacity)
        .writeOrNull("edgeStroke", range.edgeStroke)
        .write("edgeStrokeWidth", range.edgeStrokeWidth)
        .take();
}

RectSelectInteraction Codec<RectSelectInteraction>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    RectSelectInteraction rect;
    rect.id = reader.read<std::string>("id");
    rect.dragThresholdPx = reader.read<double>("dragThresholdPx", 3.0);
    rect.haptics = reader.read<HapticConfig>("haptics", HapticConfig::none());
    rect.dimOpacity = reader.read<double>("dimOpacity", 0.3);
    rect.edgeStroke = reader.readIfPresent<Color>("edgeStroke");
    rect.edgeStrokeWidth = reader.read<double>("edgeStrokeWidth", 1.0);
    return rect;
}

Json Codec<RectSelectInteraction>::encode(const RectSelectInteraction& rect)
{
    return KeyedWriter()
        .write("type", std::string(RectSelectInteraction::tag))
        .write("id", rect.id)
        .write("dragThresholdPx", rect.dragThresholdPx)
        .write("haptics", rect.haptics)
        .write("dimOpacity", rect.dimOpacity)
        .writeOrNull("edgeStroke", rect.edgeStroke)
        .write("edgeStrokeWidth", rect.edgeStrokeWidth)
        .take();
}

PointSelectInteraction Codec<PointSelectInteraction>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    PointSelectInteraction select;
    select.id = reader.read<std::string>("id");
    // A select without radiusPx gets 16, not the 24 of hover.
    select.radiusPx = reader.read<double>("radiusPx", 16.0);
    select.dimOpacity = reader.read<double>("dimOpacity", 0.3);
    select.haptics = reader.read<HapticConfig>("haptics", HapticConfig::none());
    return select;
}

Json Codec<PointSelectInteraction>::encode(const PointSelectInteraction& select)
{
    return KeyedWriter()
        .write("type", std::string(PointSelectInteraction::tag))
        .write("id", select.id)
        .write("radiusPx", select.radiusPx)
        .write("dimOpacity", select.dimOpacity)
        .write("haptics", select.haptics)
        .take();
}

// The declarations promise what the variant's own members give.
static_assert(std::is_nothrow_move_constructible_v<ChartInteraction::Kinds>);
// The move operations below are declared noexcept. A kind whose move can throw would turn that
// exception into std::terminate; these checks stop the build instead.
static_assert(std::is_nothrow_move_assignable_v<ChartInteraction::Kinds>);

ChartInteraction::ChartInteraction(const ChartInteraction& other) = default;
// A moved-from object still holds the same kind, but with moved-from contents, so its tag stays
// meaningful while its id doesn't.
ChartInteraction::ChartInteraction(ChartInteraction&& other) noexcept = default;
ChartInteraction& ChartInteraction::operator=(const ChartInteraction& other) = default;
ChartInteraction& ChartInteraction::operator=(ChartInteraction&& other) noexcept = default;
ChartInteraction::~ChartInteraction() = default;

const std::string& ChartInteraction::id() const
{
    // Requires the kinds to have a std::string named id. The spelled-out return type keeps the
    // reference pointing into m_interaction and not at a temporary copy.
    return std::visit([](const auto& interaction) -> const std::string& { return interaction.id; }, m_interaction);
}

std::string_view ChartInteraction::tag() const
{
    // The tag is a static member of the kind, so the result follows from which kind is held and
    // not from its settings. std::visit needs one return type, so the tags must share a type.
    return std::visit([](const auto& interaction) { return std::decay_t<decltype(interaction)>::tag; }, m_interaction);
}

namespace {

// Tries the kinds in variant order, which is the order of the tags.
template <size_t index = 0>
ChartInteraction decodeKind(std::string_view tag, const Json& value, std::string_view what)
{
    // Reached when no kind matched. It throws, with "type" as the coding path, where the editing
    // events' decodeByTag returns an empty optional. The if constexpr keeps variant_alternative_t
    // from being asked for an index past the end.
    if constexpr (index == std::variant_size_v<ChartInteraction::Kinds>) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Unknown interaction type \"" + std::string(tag) + "\"", {"type"});
    } else {
        using Kind = std::variant_alternative_t<index, ChartInteraction::Kinds>;
        // Passes the whole object on, "type" included; the kind's codec doesn't check the tag
        // again.
        if (tag == Kind::tag)
            return Codec<Kind>::decode(value, what);
        return decodeKind<index + 1>(tag, value, what);
    }
}

} // namespace

ChartInteraction decodeChartInteraction(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // An owned string that outlives the call below, since decodeKind takes just a view of it and
    // may need it for the error message.
    const std::string tag = reader.read<std::string>("type");
    return decodeKind(tag, value, what);
}

Json encodeChartInteraction(const ChartInteraction& interaction)
{
    return std::visit(
        [](const auto& kind) { return Codec<std::decay_t<decltype(kind)>>::encode(kind); }, interaction.kinds());
}

// string wins when both are set: a row with string "A" and number 3 gives "A". kind isn't
// consulted, and a row with neither gives an empty optional.
std::optional<std::variant<double, std::string>> RowValue::value() const
{
    if (string)
        return *string;
    if (number)
        return *number;
    return std::nullopt;
}

RowValue Codec<RowValue>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    RowValue row;
    row.column = reader.read<std::string>("column");
    row.kind = reader.read<DataKind>("kind");
    // Neither of these is required, so a row with just a column and a kind decodes, and its
    // value() is empty.
    row.number = reader.readIfPresent<double>("number");
    row.string = reader.readIfPresent<std::string>("string");
    return row;
}

Json Codec<RowValue>::encode(const RowValue& row)
{
    return KeyedWriter()
        .write("column", row.column)
        .write("kind", row.kind)
        .writeIfPresent("number", row.number)
        .writeIfPresent("string", row.string)
        .take();
}


ChartInteraction Codec<ChartInteraction>::decode(const Json& value, std::string_view what)
{
    return decodeChartInteraction(value, what);
}

Json Codec<ChartInteraction>::encode(const ChartInteraction& interaction) { return encodeChartInteraction(interaction); }

} // namespace vorn::chart
