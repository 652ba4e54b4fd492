/*
 * Converts range, rectangle, hover and select events to and from JSON. Codec<InteractionEvent>
 * sits on top: decoding reads "type", compares it with the records' tags and passes the same JSON
 * value on to the matching codec, and encoding visits the variant and lets the record's codec do
 * the work. Unlike the editing events, a record here writes its own "type", so one encoded alone
 * can be decoded as an InteractionEvent too. Two small helpers give the interaction's id and look
 * up a row value by column.
 */
#include "ChartSpec/Interactions/InteractionEvent.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Support/CanonicalText.h"
namespace vorn::chart {

const std::string& InteractionEvent::interactionId() const
{
    // The explicit return type matters: without it the lambda would return a copy, and the caller
    // would get a reference to a string already destroyed. The reference lasts as long as this
    // event keeps its record.
    return std::visit([](const auto& record) -> const std::string& { return record.interactionId; }, event);
}

// Returns the first match in list order, or null when no column matches or the list is empty. The
// pointer leads into the caller's vector and must not be used after that vector reallocates or is
// destroyed.
const RowValue* findRowValue(std::string_view column, const std::vector<RowValue>& values)
{
    for (const RowValue& value : values) {
        if (canonicallyEqual(value.column, column))
            return &value;
    }
    return nullptr;
}

RangeEvent Codec<RangeEvent>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    RangeEvent event;
    event.interactionId = reader.read<std::string>("interactionId");
    event.phase = reader.read<InteractionPhase>("phase");
    // x0 and x1 may be missing, while the count and the pixel bounds may not. The two are read
    // separately, so one can be set without the other.
    event.x0 = reader.readIfPresent<double>("x0");
    event.x1 = reader.readIfPresent<double>("x1");
    event.count = reader.read<int64_t>("count");
    event.pixelMinX = reader.read<double>("pixelMinX");
    event.pixelMaxX = reader.read<double>("pixelMaxX");
    event.pixelMinY = reader.read<double>("pixelMinY");
    event.pixelMaxY = reader.read<double>("pixelMaxY");
    return event;
}

Json Codec<RangeEvent>::encode(const RangeEvent& event)
{
    // The tag goes in here because Codec<InteractionEvent>::encode adds nothing around the record.
    return KeyedWriter()
        .writeJson("type", std::string(RangeEvent::tag))
        .write("interactionId", event.interactionId)
        .write("phase", event.phase)
        .writeIfPresent("x0", event.x0)
        .writeIfPresent("x1", event.x1)
        .write("count", event.count)
        .write("pixelMinX", event.pixelMinX)
        .write("pixelMaxX", event.pixelMaxX)
        .write("pixelMinY", event.pixelMinY)
        .write("pixelMaxY", event.pixelMaxY)
        .take();
}

RectSelectEvent Codec<RectSelectEvent>::decode(const Json& value, std::string_view what)
{
    // The "type" key isn't looked at here; choosing this codec is the caller's decision.
    const KeyedReader reader(value, what);
    RectSelectEvent event;
    event.interactionId = reader.read<std::string>("interactionId");
    event.phase = reader.read<InteractionPhase>("phase");
    event.x0 = reader.readIfPresent<double>("x0");
    event.y0 = reader.readIfPresent<double>("y0");
    event.x1 = reader.readIfPresent<double>("x1");
    event.y1 = reader.readIfPresent<double>("y1");
    event.count = reader.read<int64_t>("count");
    event.pixelMinX = reader.read<double>("pixelMinX");
    event.pixelMaxX = reader.read<double>("pixelMaxX");
    event.pixelMinY = reader.read<double>("pixelMinY");
    event.pixelMaxY = reader.read<double>("pixelMaxY");
    return event;
}

Json Codec<RectSelectEvent>::encode(const RectSelectEvent& event)
{
    return KeyedWriter()
        .writeJson("type", std::string(RectSelectEvent::tag))
        .write("interactionId", event.interactionId)
        .write("phase", event.phase)
        .writeIfPresent("x0", event.x0)
        .writeIfPresent("y0", event.y0)
        .writeIfPresent("x1", event.x1)
        .writeIfPresent("y1", event.y1)
        .write("count", event.count)
        .write("pixelMinX", event.pixelMinX)
        .write("pixelMaxX", event.pixelMaxX)
        .write("pixelMinY", event.pixelMinY)
        .write("pixelMaxY", event.pixelMaxY)
        .take();
}

PointHoverEvent Codec<PointHoverEvent>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    PointHoverEvent event;
    event.interactionId = reader.read<std::string>("interactionId");
    event.phase = reader.read<HoverPhase>("phase");
    // With rowIndex, the point position, the distance and the row values missing, an event that
    // carries just its id, phase and cursor position still decodes.
    event.rowIndex = reader.readIfPresent<int64_t>("rowIndex");
    event.cursorPixelX = reader.read<double>("cursorPixelX");
    event.cursorPixelY = reader.read<double>("cursorPixelY");
    event.pointPixelX = reader.readIfPresent<double>("pointPixelX");
    event.pointPixelY = reader.readIfPresent<double>("pointPixelY");
    event.distancePx = reader.readIfPresent<double>("distancePx");
    // A missing list leaves the optional empty, while [] gives a list of length zero.
    event.rowValues = reader.readIfPresent<std::vector<RowValue>>("rowValues");
    return event;
}

Json Codec<PointHoverEvent>::encode(const PointHoverEvent& event)
{
    return KeyedWriter()
        .writeJson("type", std::string(PointHoverEvent::tag))
        .write("interactionId", event.interactionId)
        .write("phase", event.phase)
        .writeIfPresent("rowIndex", event.rowIndex)
        .write("cursorPixelX", event.cursorPixelX)
        .write("cursorPixelY", event.cursorPixelY)
        .writeIfPresent("pointPixelX", event.pointPixelX)
        .writeIfPresent("pointPixelY", event.pointPixelY)
        .writeIfPresent("distancePx", event.distancePx)
        .writeIfPresent("rowValues", event.rowValues)
        .take();
}

PointSelectEvent Codec<PointSelectEvent>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    PointSelectEvent event;
    event.interactionId = reader.read<std::string>("interactionId");
    event.phase = reader.read<PointSelectPhase>("phase");
    // The same optional point data as for hover, but without a cursor position or distance.
    event.rowIndex = reader.readIfPresent<int64_t>("rowIndex");
    event.pointPixelX = reader.readIfPresent<double>("pointPixelX");
    event.pointPixelY = reader.readIfPresent<double>("pointPixelY");
    event.rowValues = reader.readIfPresent<std::vector<RowValue>>("rowValues");
    return event;
}

Json Codec<PointSelectEvent>::encode(const PointSelectEvent& event)
{
    return KeyedWriter()
        .writeJson("type", std::string(PointSelectEvent::tag))
        .write("interactionId", event.interactionId)
        .write("phase", event.phase)
        .writeIfPresent("rowIndex", event.rowIndex)
        .writeIfPresent("pointPixelX", event.pointPixelX)
        .writeIfPresent("pointPixelY", event.pointPixelY)
        .writeIfPresent("rowValues", event.rowValues)
        .take();
}

InteractionEvent Codec<InteractionEvent>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    const auto tag = reader.read<std::string>("type");
    // The branches compare the tag exactly and hand over the whole value, from which the record
    // codec builds its own reader. A record added to the variant needs a branch here as well:
    // encoding would pick it up through std::visit, yet decoding would end in the error below.
    if (tag == RangeEvent::tag)
        return {Codec<RangeEvent>::decode(value, what)};
    if (tag == RectSelectEvent::tag)
        return {Codec<RectSelectEvent>::decode(value, what)};
    if (tag == PointHoverEvent::tag)
        return {Codec<PointHoverEvent>::decode(value, what)};
    if (tag == PointSelectEvent::tag)
        return {Codec<PointSelectEvent>::decode(value, what)};
    // failAt throws, so no return is needed after it; the message names the tag found.
    reader.failAt("type", DecodingError::Kind::dataCorrupted, "Unknown InteractionEvent type \"" + tag + "\"");
}

Json Codec<InteractionEvent>::encode(const InteractionEvent& event)
{
    return std::visit([](const auto& record) { return encodeValue(record); }, event.event);
}

} // namespace vorn::chart
