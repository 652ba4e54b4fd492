/*
 * Builds, edits and serializes annotations whose geometry is a line, a range or a box. The shape
 * is a variant, and the accessors branch on it in the same order: line, then range, with box as
 * what remains. The static builders and the codec fill that variant, and one set of accessors
 * serves the three shapes, with a fixed answer where a shape has no such part. Encoding writes a
 * "kind" taken from the shape, and decoding uses it to decide which other keys to read.
 */
#include "ChartSpec/Items/AnnotationItem.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

// In geometry(std::move(geometry)) the outer name is the member and the inner one the parameter;
// label and interaction work the same way.
AnnotationItem::AnnotationItem(std::string id, AnnotationGeometry geometry, std::optional<std::string> label,
    AnnotationInteraction interaction)
    : ChartItemFields(std::move(id))
    , geometry(std::move(geometry))
    , label(std::move(label))
    , interaction(std::move(interaction))
{
}

AnnotationItem::AnnotationItem(ChartItemFields fields)
    : ChartItemFields(std::move(fields))
{
}

AnnotationItem AnnotationItem::line(std::string id, AnnotationAxis axis, AnnotationAnchorValue value)
{
    return line(std::move(id), axis, std::move(value), AnnotationLineStyle {}, std::nullopt, AnnotationInteraction {});
}

AnnotationItem AnnotationItem::line(std::string id, AnnotationAxis axis, AnnotationAnchorValue value, AnnotationLineStyle line,
    std::optional<std::string> label, AnnotationInteraction interaction)
{
    return AnnotationItem(std::move(id), AnnotationGeometry {AnnotationGeometry::Line {axis, std::move(value), std::move(line)}},
        std::move(label), std::move(interaction));
}

AnnotationItem AnnotationItem::range(std::string id, AnnotationAxis axis, AnnotationAnchorValue start, AnnotationAnchorValue end,
    AnnotationLineStyle line, AnnotationAreaStyle area, std::optional<std::string> label, AnnotationInteraction interaction)
{
    // line is passed twice and therefore copied, not moved: a move for the start would leave the
    // end line with a moved-from style. After this the two styles are independent.
    return AnnotationItem(std::move(id),
        AnnotationGeometry {AnnotationGeometry::Range {axis, std::move(start), std::move(end), line, line, std::move(area)}},
        std::move(label), std::move(interaction));
}

AnnotationItem AnnotationItem::box(std::string id, AnnotationAnchorValue xStart, AnnotationAnchorValue xEnd,
    AnnotationAnchorValue yStart, AnnotationAnchorValue yEnd, AnnotationLineStyle line, AnnotationAreaStyle area,
    std::optional<std::string> label, AnnotationInteraction interaction)
{
    return AnnotationItem(std::move(id),
        AnnotationGeometry {AnnotationGeometry::Box {std::move(xStart), std::move(xEnd), std::move(yStart), std::move(yEnd),
            AnnotationBoxSides::all(line), std::move(area)}},
        std::move(label), std::move(interaction));
}

AnnotationAxis AnnotationItem::axis() const
{
    if (const auto* line = std::get_if<AnnotationGeometry::Line>(&geometry.shape))
        return line->axis;
    if (const auto* range = std::get_if<AnnotationGeometry::Range>(&geometry.shape))
        return range->axis;
    // A box spans both axes and stores none of its own, so x is a fixed answer here.
    return AnnotationAxis::x;
}

// Has no effect on a box: after setAxis(AnnotationAxis::y) there, axis() still returns x.
void AnnotationItem::setAxis(AnnotationAxis axis)
{
    if (auto* line = std::get_if<AnnotationGeometry::Line>(&geometry.shape))
        line->axis = axis;
    else if (auto* range = std::get_if<AnnotationGeometry::Range>(&geometry.shape))
        range->axis = axis;
}

namespace {

// The first anchor of a geometry.
template <class Geometry>
auto& firstAnchor(Geometry& geometry)
{
    // Geometry is deduced as const or non-const, so value() and setValue() share this body. With
    // auto& as the return type, the three returns must agree on one type.
    if (auto* line = std::get_if<AnnotationGeometry::Line>(&geometry.shape))
        return line->value;
    if (auto* range = std::get_if<AnnotationGeometry::Range>(&geometry.shape))
        return range->start;
    return std::get<AnnotationGeometry::Box>(geometry.shape).xStart;
}

// Picks one line to stand for the annotation: a range's start line or a box's top side. Writing
// through it leaves the range's end line and the other box sides as they were.
template <class Geometry>
auto& primaryLineOf(Geometry& geometry)
{
    if (auto* line = std::get_if<AnnotationGeometry::Line>(&geometry.shape))
        return line->line;
    if (auto* range = std::get_if<AnnotationGeometry::Range>(&geometry.shape))
        return range->startLine;
    return std::get<AnnotationGeometry::Box>(geometry.shape).sides.top;
}

} // namespace

// An anchor that isn't a number reads as 0, the same as a true 0; ask the anchor's numberValue()
// where the difference matters.
double AnnotationItem::value() const { return firstAnchor(geometry).numberValue().value_or(0); }

// Replaces the whole anchor, so one that held something else becomes a number. In a range just the
// start moves: 2 to 5 becomes 4 to 5 after setValue(4).
void AnnotationItem::setValue(double value) { firstAnchor(geometry) = AnnotationAnchorValue::number(value); }

const AnnotationLineStyle& AnnotationItem::primaryLine() const { return primaryLineOf(geometry); }

AnnotationLineStyle& AnnotationItem::primaryLine() { return primaryLineOf(geometry); }

std::vector<AnnotationSnapTarget> AnnotationItem::snapTargets() const
{
    std::vector<AnnotationSnapTarget> targets;
    // Snapping switched off gives an empty list, which a caller can't tell from an annotation
    // without numeric anchors.
    if (!interaction.snapEnabled)
        return targets;
    // Anchors without a number are skipped. Equal ones are kept, so a range from 3 to 3 gives two
    // targets.
    const auto add = [&](AnnotationAxis axis, const AnnotationAnchorValue& anchor) {
        if (const auto number = anchor.numberValue())
            targets.push_back({axis, *number});
    };
    if (const auto* line = std::get_if<AnnotationGeometry::Line>(&geometry.shape)) {
        add(line->axis, line->value);
    } else if (const auto* range = std::get_if<AnnotationGeometry::Range>(&geometry.shape)) {
        add(range->axis, range->start);
        add(range->axis, range->end);
    } else {
        const auto& box = std::get<AnnotationGeometry::Box>(geometry.shape);
        add(AnnotationAxis::x, box.xStart);
        add(AnnotationAxis::x, box.xEnd);
        add(AnnotationAxis::y, box.yStart);
        add(AnnotationAxis::y, box.yEnd);
    }
    return targets;
}

AnnotationItem Codec<AnnotationItem>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    AnnotationItem item(readItemFields(reader, AnnotationItem::tag, "AnnotationItem", PositionKey::optional));
    item.label = reader.readIfPresent<std::string>("label");
    item.labelVisible = reader.read<bool>("labelVisible", true);
    item.labelOffsetX = reader.readIfPresent<double>("labelOffsetX");
    item.labelOffsetY = reader.readIfPresent<double>("labelOffsetY");
    // Read as optional so that a missing kind is reported with the message below. keyNotFound
    // throws, which makes the dereference in the switch valid.
    const auto kind = reader.readIfPresent<AnnotationKind>("kind");
    if (!kind)
        reader.keyNotFound("kind",
            "AnnotationItem: expected \"kind\" \u2014 legacy flat annotations are upgraded by ChartSpecMigration.migrate(_:)");
    // A case reads just the keys of its own shape and ignores those of the others. The shape is
    // filled in a local and moved into the item when complete.
    switch (*kind) {
    case AnnotationKind::line: {
        AnnotationGeometry::Line line;
        line.axis = reader.read<AnnotationAxis>("axis");
        line.value = reader.read<AnnotationAnchorValue>("value");
        line.line = reader.read<AnnotationLineStyle>("line", {});
        item.geometry.shape = std::move(line);
        break;
    }
    case AnnotationKind::range: {
        AnnotationGeometry::Range range;
        range.axis = reader.read<AnnotationAxis>("axis");
        range.start = reader.read<AnnotationAnchorValue>("start");
        range.end = reader.read<AnnotationAnchorValue>("end");
        // The two lines fall back separately: a document with just startLine gets a default end
        // line, not a copy of the start as in AnnotationItem::range.
        range.startLine = reader.read<AnnotationLineStyle>("startLine", {});
        range.endLine = reader.read<AnnotationLineStyle>("endLine", {});
        range.area = reader.read<AnnotationAreaStyle>("area", {});
        item.geometry.shape = std::move(range);
        break;
    }
    case AnnotationKind::box: {
        AnnotationGeometry::Box box;
        box.xStart = reader.read<AnnotationAnchorValue>("xStart");
        box.xEnd = reader.read<AnnotationAnchorValue>("xEnd");
        box.yStart = reader.read<AnnotationAnchorValue>("yStart");
        box.yEnd = reader.read<AnnotationAnchorValue>("yEnd");
        box.sides = reader.read<AnnotationBoxSides>("sides", {});
        box.area = reader.read<AnnotationAreaStyle>("area", {});
        item.geometry.shape = std::move(box);
        break;
    }
    }
    item.interaction = reader.read<AnnotationInteraction>("interaction", {});
    return item;
}

Json Codec<AnnotationItem>::encode(const AnnotationItem& item)
{
    KeyedWriter writer;
    writeItemFields(writer, AnnotationItem::tag, item);
    // kind is derived from the shape held, so it goes with the keys written by the branches below.
    // An unset label or offset goes through writeOrNull.
    writer.writeOrNull("label", item.label)
        .write("labelVisible", item.labelVisible)
        .writeOrNull("labelOffsetX", item.labelOffsetX)
        .writeOrNull("labelOffsetY", item.labelOffsetY)
        .write("interaction", item.interaction)
        .write("kind", item.geometry.kind());
    if (const auto* line = std::get_if<AnnotationGeometry::Line>(&item.geometry.shape)) {
        writer.write("axis", line->axis).write("value", line->value).write("line", line->line);
    } else if (const auto* range = std::get_if<AnnotationGeometry::Range>(&item.geometry.shape)) {
        writer.write("axis", range->axis)
            .write("start", range->start)
            .write("end", range->end)
            .write("startLine", range->startLine)
            .write("endLine", range->endLine)
            .write("area", range->area);
    } else {
        // A box gets no "axis" key, in line with decoding, which doesn't ask for one.
        const auto& box = std::get<AnnotationGeometry::Box>(item.geometry.shape);
        writer.write("xStart", box.xStart)
            .write("xEnd", box.xEnd)
            .write("yStart", box.yStart)
            .write("yEnd", box.yEnd)
            .write("sides", box.sides)
            .write("area", box.area);
    }
    return writer.take();
}

} // namespace vorn::chart
