/*
 * Converts the messages about what a data column can encode on a mark, and how it is then bound,
 * to and from JSON. Several of the types are variants; their JSON form carries a tag, under "type"
 * or "property", which picks the alternative and with it the other keys to read. An unknown tag
 * ends in one shared error helper that blames the tag's key. Queries come from factory functions
 * for callers in code or from the decoders for messages, and name their data either directly or by
 * column name.
 */
#include "ChartSpec/Messages/EncodingMessages.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include <array>

namespace vorn::chart {

namespace {

// The tag of a tagged union under `key`; an unknown one is data corrupted at
// that key: "<typeName>: invalid <noun> \"<tag>\"".
[[noreturn]] void invalidTag(const KeyedReader& reader, std::string_view key, std::string_view typeName,
    std::string_view noun, const std::string& tag)
{
    // With the tag "cell" for a mark grain the message reads: MarkGrain: invalid type "cell". This
    // call must not return, since the function is declared noreturn and the decoders end with it
    // instead of a return value.
    reader.failAt(key, DecodingError::Kind::dataCorrupted,
        std::string(typeName) + ": invalid " + std::string(noun) + " \"" + tag + "\"");
}

// One table serves both directions, so the names cannot drift apart. A new case needs a row here
// and a larger array size; without the row it would be encoded with no "type" and its name would
// be rejected on decoding.
constexpr std::array<std::pair<EncodingUnsupportedReason::Case, std::string_view>, 7> unsupportedReasonTags {{
    {EncodingUnsupportedReason::Case::markDoesNotBindData, "markDoesNotBindData"},
    {EncodingUnsupportedReason::Case::channelUnavailable, "channelUnavailable"},
    {EncodingUnsupportedReason::Case::kindUnsupported, "kindUnsupported"},
    {EncodingUnsupportedReason::Case::tooManyCategories, "tooManyCategories"},
    {EncodingUnsupportedReason::Case::undefinedAtMarkGrain, "undefinedAtMarkGrain"},
    {EncodingUnsupportedReason::Case::partitionUnsupported, "partitionUnsupported"},
    {EncodingUnsupportedReason::Case::columnNotFound, "columnNotFound"},
}};

// Reads a two-element array as a range. [0.2, 1] and [5, 5] are accepted; [3, 1], [4] and [1, 2,
// 3] are reported as corrupted data at the key.
ClosedRange readRange(const KeyedReader& reader, std::string_view key)
{
    const auto bounds = reader.read<std::vector<double>>(key);
    // The size is tested first, so the elements are compared only when both exist.
    if (bounds.size() != 2 || bounds[0] > bounds[1])
        reader.failAt(key, DecodingError::Kind::dataCorrupted,
            "EncodingBindingOptions: " + std::string(key) + " must be [min, max]");
    return {bounds[0], bounds[1]};
}

std::optional<ClosedRange> readRangeIfPresent(const KeyedReader& reader, std::string_view key)
{
    // The presence test is needed because readRange treats the key as required. A range that is
    // present but malformed still fails and does not count as absent.
    if (!reader.valueOf(key))
        return std::nullopt;
    return readRange(reader, key);
}

} // namespace

// Lets the writer emit a ClosedRange like other values. It has only an encoder, because decoding
// goes through readRange, which knows the key to blame. It must be declared before the options
// encoder below makes use of it.
template <>
struct Codec<ClosedRange> {
    static Json encode(const ClosedRange& range)
    {
        Json out = Json::array();
        // Lower before upper, the order that readRange expects.
        out.push_back(Codec<double>::encode(range.lower));
        out.push_back(Codec<double>::encode(range.upper));
        return out;
    }
};

MarkGrain Codec<MarkGrain>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const auto tag = reader.read<std::string>("type");
    if (tag == "row")
        return {MarkGrain::Row {}};
    if (tag == "wholeTable")
        return {MarkGrain::WholeTable {}};
    // Only this tag has a payload, so "keys" is required for it and not looked at for the other
    // two.
    if (tag == "keys")
        return {MarkGrain::Keys {reader.read<std::vector<std::string>>("keys")}};
    invalidTag(reader, "type", "MarkGrain", "type", tag);
}

Json Codec<MarkGrain>::encode(const MarkGrain& grain)
{
    KeyedWriter writer;
    // The last branch takes whatever is neither Row nor WholeTable to be Keys; std::get throws if
    // a further alternative is ever added without a branch of its own.
    if (std::holds_alternative<MarkGrain::Row>(grain.grain))
        writer.writeJson("type", "row");
    else if (std::holds_alternative<MarkGrain::WholeTable>(grain.grain))
        writer.writeJson("type", "wholeTable");
    else
        writer.writeJson("type", "keys").write("keys", std::get<MarkGrain::Keys>(grain.grain).keys);
    return writer.take();
}

EncodingCaution Codec<EncodingCaution>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const auto tag = reader.read<std::string>("type");
    // There is a single kind of caution, so the tag is checked but not stored, and the encoder
    // writes it as a constant. A second kind would need a member to tell them apart.
    if (tag != "highCardinality")
        invalidTag(reader, "type", "EncodingCaution", "type", tag);
    return {reader.read<int64_t>("recommendedMaximum")};
}

Json Codec<EncodingCaution>::encode(const EncodingCaution& caution)
{
    return KeyedWriter().writeJson("type", "highCardinality").write("recommendedMaximum", caution.recommendedMaximum).take();
}

EncodingUnsupportedReason Codec<EncodingUnsupportedReason>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const auto tag = reader.read<std::string>("type");
    // Linear search by name through the shared table; seven rows need no index.
    for (const auto& [reason, text] : unsupportedReasonTags) {
        if (text != tag)
            continue;
        // Only this case carries a limit. {"type": "tooManyCategories", "maximum": 20} keeps 20,
        // while the other cases get a maximum of 0 and never read the key.
        if (reason == EncodingUnsupportedReason::Case::tooManyCategories)
            return EncodingUnsupportedReason::tooManyCategories(reader.read<int64_t>("maximum"));
        return {reason, 0};
    }
    invalidTag(reader, "type", "EncodingUnsupportedReason", "type", tag);
}

Json Codec<EncodingUnsupportedReason>::encode(const EncodingUnsupportedReason& reason)
{
    KeyedWriter writer;
    // The loop has no break, but each case occurs once in the table, so "type" is written at most
    // once.
    for (const auto& [candidate, text] : unsupportedReasonTags) {
        if (candidate == reason.reason)
            writer.writeJson("type", std::string(text));
    }
    // The limit is written for this case alone, matching the decoder, so the placeholder 0 of the
    // others never reaches the output.
    if (reason.reason == EncodingUnsupportedReason::Case::tooManyCategories)
        writer.write("maximum", reason.maximum);
    return writer.take();
}

EncodingCandidate Codec<EncodingCandidate>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    EncodingCandidate candidate;
    candidate.columnName = reader.read<std::string>("columnName");
    candidate.kind = reader.read<DataKind>("kind");
    candidate.grain = reader.read<EncodingGrain>("grain");
    // Empty when the sender gave no count; the encoder then omits the key.
    candidate.categoryCount = reader.readIfPresent<int64_t>("categoryCount");
    return candidate;
}

Json Codec<EncodingCandidate>::encode(const EncodingCandidate& candidate)
{
    return KeyedWriter()
        .write("columnName", candidate.columnName)
        .write("kind", candidate.kind)
        .write("grain", candidate.grain)
        .writeIfPresent("categoryCount", candidate.categoryCount)
        .take();
}

EncodingPlan Codec<EncodingPlan>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    EncodingPlan plan;
    plan.channel = reader.read<EncodingChannel>("channel");
    plan.scale = reader.read<EncodingScale>("scale");
    plan.legendRecommended = reader.read<bool>("legendRecommended");
    // A plan without a caution has no such key. One that is present must have a known tag, or the
    // whole plan fails to decode.
    plan.caution = reader.readIfPresent<EncodingCaution>("caution");
    return plan;
}

Json Codec<EncodingPlan>::encode(const EncodingPlan& plan)
{
    return KeyedWriter()
        .write("channel", plan.channel)
        .write("scale", plan.scale)
        .write("legendRecommended", plan.legendRecommended)
        .writeIfPresent("caution", plan.caution)
        .take();
}

EncodingCapability Codec<EncodingCapability>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // The tag decides which payload key is required: "plan", "availableLayouts", none or "reason".
    // A payload key that belongs to another tag is not read.
    const auto tag = reader.read<std::string>("type");
    if (tag == "encoding")
        return {EncodingCapability::Encoding {reader.read<EncodingPlan>("plan")}};
    if (tag == "requiresSeries")
        return {EncodingCapability::RequiresSeries {reader.read<std::vector<SeriesLayout>>("availableLayouts")}};
    if (tag == "requiresAggregation")
        return {EncodingCapability::RequiresAggregation {}};
    if (tag == "unsupported")
        return {EncodingCapability::Unsupported {reader.read<EncodingUnsupportedReason>("reason")}};
    invalidTag(reader, "type", "EncodingCapability", "type", tag);
}

Json Codec<EncodingCapability>::encode(const EncodingCapability& capability)
{
    KeyedWriter writer;
    std::visit(
        [&](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            // The branches are chosen at compile time because the alternatives have different
            // members; an ordinary if would have to compile kind.plan for all of them. The final
            // else stands for Unsupported, so a new alternative needs its own branch before it.
            if constexpr (std::is_same_v<Kind, EncodingCapability::Encoding>)
                writer.writeJson("type", "encoding").write("plan", kind.plan);
            else if constexpr (std::is_same_v<Kind, EncodingCapability::RequiresSeries>)
                writer.writeJson("type", "requiresSeries").write("availableLayouts", kind.availableLayouts);
            else if constexpr (std::is_same_v<Kind, EncodingCapability::RequiresAggregation>)
                writer.writeJson("type", "requiresAggregation");
            else
                writer.writeJson("type", "unsupported").write("reason", kind.reason);
        },
        capability.capability);
    return writer.take();
}

EncodingCapabilities Codec<EncodingCapabilities>::decode(const Json& value, std::string_view what)
{
    // The keys here are channel names and not a fixed set, so the object is walked directly
    // instead of through a KeyedReader, and its type has to be checked by hand.
    json::requireObject(value, what);
    EncodingCapabilities out;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const auto channel = fromRawValue<EncodingChannel>(it.key());
        // An unknown channel name fails the whole object. The error is raised inside atKey so that
        // it is tied to the offending key, and it must not return, since the optional is
        // dereferenced right below.
        if (!channel)
            atKey(it.key(), [&] { invalidRawValue(EnumText<EncodingChannel>::typeName, it.key()); });
        // Decoding also runs inside atKey, so an error deep within one capability can be traced to
        // its channel.
        out.insert_or_assign(*channel,
            atKey(it.key(), [&] { return Codec<EncodingCapability>::decode(it.value(), quotedKey(it.key())); }));
    }
    return out;
}

Json Codec<EncodingCapabilities>::encode(const EncodingCapabilities& capabilities)
{
    KeyedWriter writer;
    // Uses the channel's raw value as the key, the same text that fromRawValue turns back into a
    // channel.
    for (const auto& [channel, capability] : capabilities)
        writer.write(rawValue(channel), capability);
    return writer.take();
}

EncodingDropTarget Codec<EncodingDropTarget>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    return {reader.read<std::string>("markId"), reader.read<MarkKind>("markKind")};
}

Json Codec<EncodingDropTarget>::encode(const EncodingDropTarget& target)
{
    return KeyedWriter().write("markId", target.markId).write("markKind", target.markKind).take();
}

EncodingCapabilityQuery EncodingCapabilityQuery::ofCandidate(MarkKind markKind, EncodingChannel channel,
    EncodingCandidate candidate)
{
    // The braces fill the members by position: mark kind, channel, candidate, column name, mark
    // grain, columns. Reordering the struct means revisiting these factories, the more so as
    // several members are optional and accept nullopt alike.
    return {markKind, channel, std::move(candidate), std::nullopt, std::nullopt, std::nullopt};
}

EncodingCapabilityQuery EncodingCapabilityQuery::ofColumn(MarkKind markKind, EncodingChannel channel,
    std::string columnName, std::optional<MarkGrain> markGrain, std::optional<std::vector<DataColumn>> columns)
{
    // The counterpart to ofCandidate: the candidate stays empty and the column is named, with
    // grain and column list as optional context.
    return {markKind, channel, std::nullopt, std::move(columnName), std::move(markGrain), std::move(columns)};
}

// The same pair of factories as for the single-channel query, but without a channel.
EncodingCapabilitiesQuery EncodingCapabilitiesQuery::ofCandidate(MarkKind markKind, EncodingCandidate candidate)
{
    return {markKind, std::move(candidate), std::nullopt, std::nullopt, std::nullopt};
}

EncodingCapabilitiesQuery EncodingCapabilitiesQuery::ofColumn(MarkKind markKind, std::string columnName,
    std::optional<MarkGrain> markGrain, std::optional<std::vector<DataColumn>> columns)
{
    return {markKind, std::nullopt, std::move(columnName), std::move(markGrain), std::move(columns)};
}

EncodingCapabilityQuery Codec<EncodingCapabilityQuery>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    EncodingCapabilityQuery query;
    query.markKind = reader.read<MarkKind>("markKind");
    query.channel = reader.read<EncodingChannel>("channel");
    // The factories set either a candidate or a column name. The decoder copies whichever keys are
    // present, so code that takes a decoded query has to look at both members.
    query.candidate = reader.readIfPresent<EncodingCandidate>("candidate");
    query.columnName = reader.readIfPresent<std::string>("columnName");
    query.markGrain = reader.readIfPresent<MarkGrain>("markGrain");
    query.columns = reader.readIfPresent<std::vector<DataColumn>>("columns");
    return query;
}

Json Codec<EncodingCapabilityQuery>::encode(const EncodingCapabilityQuery& query)
{
    return KeyedWriter()
        .write("markKind", query.markKind)
        .write("channel", query.channel)
        .writeIfPresent("candidate", query.candidate)
        .writeIfPresent("columnName", query.columnName)
        .writeIfPresent("markGrain", query.markGrain)
        .writeIfPresent("columns", query.columns)
        .take();
}

EncodingCapabilitiesQuery Codec<EncodingCapabilitiesQuery>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    EncodingCapabilitiesQuery query;
    query.markKind = reader.read<MarkKind>("markKind");
    // These keys and their handling match the single-channel query above; the two codecs are
    // separate, so changes to one have to be repeated in the other.
    query.candidate = reader.readIfPresent<EncodingCandidate>("candidate");
    query.columnName = reader.readIfPresent<std::string>("columnName");
    query.markGrain = reader.readIfPresent<MarkGrain>("markGrain");
    query.columns = reader.readIfPresent<std::vector<DataColumn>>("columns");
    return query;
}

Json Codec<EncodingCapabilitiesQuery>::encode(const EncodingCapabilitiesQuery& query)
{
    return KeyedWriter()
        .write("markKind", query.markKind)
        .writeIfPresent("candidate", query.candidate)
        .writeIfPresent("columnName", query.columnName)
        .writeIfPresent("markGrain", query.markGrain)
        .writeIfPresent("columns", query.columns)
        .take();
}

EncodingBindingOptions Codec<EncodingBindingOptions>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    EncodingBindingOptions options;
    options.categoricalPalette = reader.readIfPresent<std::vector<Color>>("categoricalPalette");
    options.sequentialRamp = reader.readIfPresent<std::vector<Color>>("sequentialRamp");
    // Both ranges must be ordered pairs when given, and an absent one stays empty. No fallback is
    // chosen here, so the reader of the options can tell "not set" from a given range.
    options.markerSizeRange = readRangeIfPresent(reader, "markerSizeRange");
    options.opacityRange = readRangeIfPresent(reader, "opacityRange");
    return options;
}

Json Codec<EncodingBindingOptions>::encode(const EncodingBindingOptions& options)
{
    return KeyedWriter()
        .writeIfPresent("categoricalPalette", options.categoricalPalette)
        .writeIfPresent("sequentialRamp", options.sequentialRamp)
        .writeIfPresent("markerSizeRange", options.markerSizeRange)
        .writeIfPresent("opacityRange", options.opacityRange)
        .take();
}

EncodingBindingQuery EncodingBindingQuery::ofColumn(MarkKind markKind, EncodingPlan plan, DataColumn column,
    std::optional<EncodingBindingOptions> options)
{
    // Third is the column and fourth the column name; this factory fills the third and leaves the
    // fourth empty, and ofColumnName does the reverse.
    return {markKind, std::move(plan), std::move(column), std::nullopt, std::move(options)};
}

EncodingBindingQuery EncodingBindingQuery::ofColumnName(MarkKind markKind, EncodingPlan plan, std::string columnName,
    std::optional<EncodingBindingOptions> options)
{
    return {markKind, std::move(plan), std::nullopt, std::move(columnName), std::move(options)};
}

EncodingBindingQuery Codec<EncodingBindingQuery>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    EncodingBindingQuery query;
    query.markKind = reader.read<MarkKind>("markKind");
    query.plan = reader.read<EncodingPlan>("plan");
    // Either the full column or just its name is expected from the factories, yet neither key is
    // required for decoding.
    query.column = reader.readIfPresent<DataColumn>("column");
    query.columnName = reader.readIfPresent<std::string>("columnName");
    query.options = reader.readIfPresent<EncodingBindingOptions>("options");
    return query;
}

Json Codec<EncodingBindingQuery>::encode(const EncodingBindingQuery& query)
{
    return KeyedWriter()
        .write("markKind", query.markKind)
        .write("plan", query.plan)
        .writeIfPresent("column", query.column)
        .writeIfPresent("columnName", query.columnName)
        .writeIfPresent("options", query.options)
        .take();
}

ResolvedEncodingBinding Codec<ResolvedEncodingBinding>::decode(const Json& value, std::string_view what)
{
    using Binding = ResolvedEncodingBinding;
    const KeyedReader reader(value, what);
    // The property selects both the alternative and the payload key. Fill and stroke share
    // "colorBinding", and opacity and marker size share "numberBinding", so the payload key alone
    // could not tell them apart.
    const auto property = reader.read<std::string>("property");
    if (property == "fill")
        return {Binding::Fill {reader.read<ColorBinding>("colorBinding")}};
    if (property == "stroke")
        return {Binding::Stroke {reader.read<ColorBinding>("colorBinding")}};
    if (property == "opacity")
        return {Binding::Opacity {reader.read<NumberBinding>("numberBinding")}};
    if (property == "markerSize")
        return {Binding::MarkerSize {reader.read<NumberBinding>("numberBinding")}};
    if (property == "shape")
        return {Binding::Shape {reader.read<ShapeBinding>("shapeBinding")}};
    if (property == "label")
        return {Binding::Label {reader.read<TextBinding>("textBinding")}};
    invalidTag(reader, "property", "ResolvedEncodingBinding", "property", property);
}

Json Codec<ResolvedEncodingBinding>::encode(const ResolvedEncodingBinding& binding)
{
    using Binding = ResolvedEncodingBinding;
    KeyedWriter writer;
    std::visit(
        [&](const auto& channel) {
            using Kind = std::decay_t<decltype(channel)>;
            // All alternatives keep their payload in a member called binding, but its type
            // differs, so the branch picks the key that the decoder will look for. The final else
            // stands for Label; an alternative added without a branch would be written as a label
            // if its binding can be encoded.
            if constexpr (std::is_same_v<Kind, Binding::Fill>)
                writer.writeJson("property", "fill").write("colorBinding", channel.binding);
            else if constexpr (std::is_same_v<Kind, Binding::Stroke>)
                writer.writeJson("property", "stroke").write("colorBinding", channel.binding);
            else if constexpr (std::is_same_v<Kind, Binding::Opacity>)
                writer.writeJson("property", "opacity").write("numberBinding", channel.binding);
            else if constexpr (std::is_same_v<Kind, Binding::MarkerSize>)
                writer.writeJson("property", "markerSize").write("numberBinding", channel.binding);
            else if constexpr (std::is_same_v<Kind, Binding::Shape>)
                writer.writeJson("property", "shape").write("shapeBinding", channel.binding);
            else
                writer.writeJson("property", "label").write("textBinding", channel.binding);
        },
        binding.channel);
    return writer.take();
}

} // namespace vorn::chart
