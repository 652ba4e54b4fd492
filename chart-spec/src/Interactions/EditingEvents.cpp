/*
 * Turns editing events into JSON and back, with a string under "type" telling which record an
 * object holds. On the way in, Codec<EditingEvent>::decode reads that tag and decodeByTag walks
 * the event variant until an alternative carries the same tag, then calls its decodeRecord
 * specialization. On the way out, std::visit picks the encodeRecord overload once the tag has been
 * written. A new record therefore needs a variant entry with a tag, a decodeRecord specialization
 * and an encodeRecord overload, with the same key names in both.
 */
#include "ChartSpec/Interactions/EditingEvent.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

namespace {

// Copies the enum's case list into a vector, the type resizeEdges is read as, to serve as the
// fallback when a resizable item names no edges.
std::vector<SelectionResizeEdge> allResizeEdges()
{
    // Kept in a local so that begin and end come from one and the same object.
    const auto cases = allCases<SelectionResizeEdge>();
    return {cases.begin(), cases.end()};
}

// There is no general body, so a record without its own specialization can't be built. Record
// appears only in the return type: the specializations below get it from the type they return,
// while a caller has to spell it out, as decodeByTag does.
template <class Record>
Record decodeRecord(const KeyedReader& reader);

template <>
SelectionChangedEvent decodeRecord(const KeyedReader& r)
{
    SelectionChangedEvent e;
    e.itemId = r.read<std::string>("itemId");
    e.itemType = r.read<std::string>("itemType");
    e.zIndex = r.read<int64_t>("zIndex");
    e.bounds = r.read<ItemBounds>("bounds");
    e.rotation = r.readIfPresent<double>("rotation");
    // An event without capabilities gets a default-constructed SelectionCapabilities. The edge
    // fallback in Codec<SelectionCapabilities>::decode plays no part then, as it applies to a
    // capabilities object that is there.
    e.capabilities = r.read<SelectionCapabilities>("capabilities", SelectionCapabilities {});
    e.domainMin = r.readIfPresent<double>("domainMin");
    e.domainMax = r.readIfPresent<double>("domainMax");
    return e;
}

template <>
SelectionBoundsChangedEvent decodeRecord(const KeyedReader& r)
{
    // The braces fill the members by position, so the reads must stay in the order in which the
    // struct declares them. Braced lists are evaluated left to right, which also settles which bad
    // key is reported first.
    return {r.read<std::string>("itemId"), r.read<ItemBounds>("bounds"), r.readIfPresent<double>("rotation"),
        r.readIfPresent<bool>("dragging")};
}

template <>
CornerRadiusChangedEvent decodeRecord(const KeyedReader& r)
{
    CornerRadiusChangedEvent e;
    e.itemId = r.read<std::string>("itemId");
    e.topLeft = r.read<double>("topLeft");
    e.topRight = r.read<double>("topRight");
    e.bottomRight = r.read<double>("bottomRight");
    e.bottomLeft = r.read<double>("bottomLeft");
    e.committed = r.read<bool>("committed");
    return e;
}

template <>
AxisDomainChangedEvent decodeRecord(const KeyedReader& r)
{
    AxisDomainChangedEvent e;
    e.itemId = r.read<std::string>("itemId");
    e.min = r.read<double>("min");
    e.max = r.read<double>("max");
    e.committed = r.read<bool>("committed");
    return e;
}

template <>
TextEditRequestedEvent decodeRecord(const KeyedReader& r)
{
    TextEditRequestedEvent e;
    e.itemId = r.read<std::string>("itemId");
    e.text = r.read<std::string>("text");
    e.bounds = r.read<ItemBounds>("bounds");
    e.fontFamily = r.read<std::string>("fontFamily");
    e.fontSize = r.read<double>("fontSize");
    e.fontWeight = r.read<double>("fontWeight");
    e.italic = r.readIfPresent<bool>("italic");
    e.fixedWidth = r.readIfPresent<bool>("fixedWidth");
    e.rotation = r.readIfPresent<double>("rotation");
    e.color = r.read<std::string>("color");
    e.textAlign = r.read<std::string>("textAlign");
    return e;
}

template <>
TextEditCommittedEvent decodeRecord(const KeyedReader& r)
{
    return {r.read<std::string>("itemId"), r.read<std::string>("text")};
}

template <>
ItemMovedEvent decodeRecord(const KeyedReader& r)
{
    ItemMovedEvent e;
    e.itemId = r.read<std::string>("itemId");
    e.anchor = r.read<Anchor>("anchor");
    e.offsetX = r.read<double>("offsetX");
    e.offsetY = r.read<double>("offsetY");
    e.committed = r.read<bool>("committed");
    return e;
}

template <>
PlotMarginChangedEvent decodeRecord(const KeyedReader& r)
{
    PlotMarginChangedEvent e;
    e.top = r.read<double>("top");
    e.right = r.read<double>("right");
    e.bottom = r.read<double>("bottom");
    e.left = r.read<double>("left");
    e.committed = r.read<bool>("committed");
    return e;
}

template <>
AnnotationPlacedEvent decodeRecord(const KeyedReader& r)
{
    return {r.read<AnnotationKind>("kind"), r.read<AnnotationAxis>("axis"), r.read<std::vector<double>>("values")};
}

template <>
AnnotationLabelMovedEvent decodeRecord(const KeyedReader& r)
{
    // Two doubles stand side by side here: with offsetX and offsetY swapped, the code would still
    // compile and exchange the two directions.
    return {r.read<std::string>("labelId"), r.read<double>("offsetX"), r.read<double>("offsetY"), r.read<bool>("committed")};
}

template <>
AxisLabelMovedEvent decodeRecord(const KeyedReader& r)
{
    return {r.read<std::string>("axisId"), r.read<double>("offsetX"), r.read<double>("offsetY"), r.read<bool>("committed")};
}

template <>
AnnotationLineChangedEvent decodeRecord(const KeyedReader& r)
{
    return {r.read<std::string>("annotationId"), r.read<std::string>("lineKey"), r.read<double>("value"),
        r.read<bool>("committed")};
}

template <>
LegendMetricChangedEvent decodeRecord(const KeyedReader& r)
{
    LegendMetricChangedEvent e;
    e.itemId = r.read<std::string>("itemId");
    // The event may carry any subset of these three sizes; a missing one isn't an error and stays
    // distinct from a value of 0.
    e.symbolSize = r.readIfPresent<double>("symbolSize");
    e.gradientLength = r.readIfPresent<double>("gradientLength");
    e.gradientThickness = r.readIfPresent<double>("gradientThickness");
    e.committed = r.read<bool>("committed");
    return e;
}

template <>
MarkLabelPlacementChangedEvent decodeRecord(const KeyedReader& r)
{
    MarkLabelPlacementChangedEvent e;
    e.itemId = r.read<std::string>("itemId");
    e.anchor = r.read<Anchor>("anchor");
    e.inside = r.read<bool>("inside");
    e.offsetX = r.read<double>("offsetX");
    e.offsetY = r.read<double>("offsetY");
    e.committed = r.read<bool>("committed");
    return e;
}

template <>
SelectionClearedEvent decodeRecord(const KeyedReader&)
{
    // The tag is the whole message, so the reader goes unused and extra keys are ignored.
    return {};
}

// The encodeRecord overloads add their fields to a writer that already holds "type", so they don't
// write that key themselves. Optional members go through writeIfPresent to match readIfPresent on
// the reading side; capabilities is written even when it equals the default.
void encodeRecord(KeyedWriter& w, const SelectionChangedEvent& e)
{
    w.write("itemId", e.itemId).write("itemType", e.itemType).write("zIndex", e.zIndex).write("bounds", e.bounds);
    w.writeIfPresent("rotation", e.rotation).write("capabilities", e.capabilities);
    w.writeIfPresent("domainMin", e.domainMin).writeIfPresent("domainMax", e.domainMax);
}

void encodeRecord(KeyedWriter& w, const SelectionBoundsChangedEvent& e)
{
    w.write("itemId", e.itemId).write("bounds", e.bounds).writeIfPresent("rotation", e.rotation);
    w.writeIfPresent("dragging", e.dragging);
}

void encodeRecord(KeyedWriter& w, const CornerRadiusChangedEvent& e)
{
    w.write("itemId", e.itemId).write("topLeft", e.topLeft).write("topRight", e.topRight);
    w.write("bottomRight", e.bottomRight).write("bottomLeft", e.bottomLeft).write("committed", e.committed);
}

void encodeRecord(KeyedWriter& w, const AxisDomainChangedEvent& e)
{
    w.write("itemId", e.itemId).write("min", e.min).write("max", e.max).write("committed", e.committed);
}

void encodeRecord(KeyedWriter& w, const TextEditRequestedEvent& e)
{
    w.write("itemId", e.itemId).write("text", e.text).write("bounds", e.bounds).write("fontFamily", e.fontFamily);
    w.write("fontSize", e.fontSize).write("fontWeight", e.fontWeight).writeIfPresent("italic", e.italic);
    w.writeIfPresent("fixedWidth", e.fixedWidth).writeIfPresent("rotation", e.rotation);
    w.write("color", e.color).write("textAlign", e.textAlign);
}

void encodeRecord(KeyedWriter& w, const TextEditCommittedEvent& e) { w.write("itemId", e.itemId).write("text", e.text); }

void encodeRecord(KeyedWriter& w, const ItemMovedEvent& e)
{
    w.write("itemId", e.itemId).write("anchor", e.anchor).write("offsetX", e.offsetX).write("offsetY", e.offsetY);
    w.write("committed", e.committed);
}

void encodeRecord(KeyedWriter& w, const PlotMarginChangedEvent& e)
{
    w.write("top", e.top).write("right", e.right).write("bottom", e.bottom).write("left", e.left);
    w.write("committed", e.committed);
}

void encodeRecord(KeyedWriter& w, const AnnotationPlacedEvent& e)
{
    w.write("kind", e.kind).write("axis", e.axis).write("values", e.values);
}

void encodeRecord(KeyedWriter& w, const AnnotationLabelMovedEvent& e)
{
    w.write("labelId", e.labelId).write("offsetX", e.offsetX).write("offsetY", e.offsetY).write("committed", e.committed);
}

void encodeRecord(KeyedWriter& w, const AxisLabelMovedEvent& e)
{
    w.write("axisId", e.axisId).write("offsetX", e.offsetX).write("offsetY", e.offsetY).write("committed", e.committed);
}

void encodeRecord(KeyedWriter& w, const AnnotationLineChangedEvent& e)
{
    w.write("annotationId", e.annotationId).write("lineKey", e.lineKey).write("value", e.value);
    w.write("committed", e.committed);
}

void encodeRecord(KeyedWriter& w, const LegendMetricChangedEvent& e)
{
    w.write("itemId", e.itemId).writeIfPresent("symbolSize", e.symbolSize);
    w.writeIfPresent("gradientLength", e.gradientLength).writeIfPresent("gradientThickness", e.gradientThickness);
    w.write("committed", e.committed);
}

void encodeRecord(KeyedWriter& w, const MarkLabelPlacementChangedEvent& e)
{
    w.write("itemId", e.itemId).write("anchor", e.anchor).write("inside", e.inside);
    w.write("offsetX", e.offsetX).write("offsetY", e.offsetY).write("committed", e.committed);
}

// The empty body still has to exist: std::visit instantiates the visitor for each alternative, and
// without this overload the encode below would not compile.
void encodeRecord(KeyedWriter&, const SelectionClearedEvent&) { }

// Compares the tag with one alternative per instantiation, starting at 0. A tag owned by the third
// alternative fails at Index 0 and 1 and is decoded at Index 2. If two records shared a tag, the
// earlier one in the variant would win. An empty result means an unknown tag and nothing else,
// since a bad field inside a known record leaves as an exception.
template <size_t Index = 0>
std::optional<EditingEvent> decodeByTag(const std::string& tag, const KeyedReader& reader)
{
    using Kinds = decltype(EditingEvent::event);
    // Must be if constexpr: one step past the last alternative, variant_alternative_t would not
    // compile, and the recursion would have no end.
    if constexpr (Index == std::variant_size_v<Kinds>) {
        return std::nullopt;
    } else {
        using Record = std::variant_alternative_t<Index, Kinds>;
        if (tag == Record::tag)
            return EditingEvent {decodeRecord<Record>(reader)};
        return decodeByTag<Index + 1>(tag, reader);
    }
}

} // namespace

ItemBounds Codec<ItemBounds>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    return {reader.read<double>("x"), reader.read<double>("y"), reader.read<double>("width"), reader.read<double>("height")};
}

// A NaN or infinite coordinate makes Codec<double>::encode throw, so no partly filled bounds come
// out.
Json Codec<ItemBounds>::encode(const ItemBounds& b)
{
    return KeyedWriter().write("x", b.x).write("y", b.y).write("width", b.width).write("height", b.height).take();
}

SelectionCapabilities Codec<SelectionCapabilities>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    SelectionCapabilities capabilities;
    capabilities.movable = reader.read<bool>("movable");
    capabilities.resizable = reader.read<bool>("resizable");
    // resizable has to be read before this, as it picks the fallback. {"movable": true,
    // "resizable": true} yields the full list from allResizeEdges, while the same object with
    // resizable false yields an empty one. A list that is present is taken as given, whatever
    // resizable says.
    capabilities.resizeEdges = reader.read<std::vector<SelectionResizeEdge>>("resizeEdges",
        capabilities.resizable ? allResizeEdges() : std::vector<SelectionResizeEdge> {});
    capabilities.rotatable = reader.readIfPresent<bool>("rotatable");
    return capabilities;
}

Json Codec<SelectionCapabilities>::encode(const SelectionCapabilities& c)
{
    return KeyedWriter()
        .write("movable", c.movable)
        .write("resizable", c.resizable)
        .write("resizeEdges", c.resizeEdges)
        .writeIfPresent("rotatable", c.rotatable)
        .take();
}

EditingEvent Codec<EditingEvent>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const auto tag = reader.read<std::string>("type");
    if (auto event = decodeByTag(tag, reader))
        return std::move(*event);
    // failAt throws, so the function doesn't fall off its end. It puts "type" on the coding path,
    // pointing the error at the tag and not at the whole event.
    reader.failAt("type", DecodingError::Kind::dataCorrupted, "Unknown EditingEvent type \"" + tag + "\"");
}

Json Codec<EditingEvent>::encode(const EditingEvent& event)
{
    return std::visit(
        [](const auto& record) {
            KeyedWriter writer;
            // record is a const reference here, and decay_t strips that to reach the static tag.
            // It is the same constant decodeByTag compares with, so both directions agree on the
            // string.
            writer.writeJson("type", std::string(std::decay_t<decltype(record)>::tag));
            encodeRecord(writer, record);
            return writer.take();
        },
        event.event);
}

} // namespace vorn::chart
