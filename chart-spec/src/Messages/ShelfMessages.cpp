/*
 * Converts the shelf records to and from JSON, one Codec specialisation per record. Each decode
 * wraps the value in a KeyedReader and fills the record key by key, and each encode chains a
 * KeyedWriter and takes the finished Json at the end. The larger records hold vectors of smaller
 * ones, so decoding a ResolvedLayout or a ResolveShelvesQuery also relies on the element codecs.
 * The key strings are repeated in both directions, so a key has to change in decode and encode
 * together.
 */
#include "ChartSpec/Messages/ShelfMessages.h"

#include "ChartSpec/Codec/JsonCodec.h"
namespace vorn::chart {

ShelfSlot Codec<ShelfSlot>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ShelfSlot slot;
    slot.shelf = reader.read<ShelfKey>("shelf");
    slot.column = reader.read<std::string>("column");
    slot.origin = reader.read<ItemOrigin>("origin");
    // The fields read with readIfPresent here are the same three that encode writes with
    // writeIfPresent. Moving a field from one kind to the other on one side only would break the
    // round trip.
    slot.userAggregate = reader.readIfPresent<AdvisorAggregateFunction>("userAggregate");
    slot.kind = reader.read<DataKind>("kind");
    slot.distinctCount = reader.readIfPresent<int64_t>("distinctCount");
    // Being optional keeps a missing flag apart from false.
    slot.isInteger = reader.readIfPresent<bool>("isInteger");
    return slot;
}

Json Codec<ShelfSlot>::encode(const ShelfSlot& slot)
{
    return KeyedWriter()
        .write("shelf", slot.shelf)
        .write("column", slot.column)
        .write("origin", slot.origin)
        .writeIfPresent("userAggregate", slot.userAggregate)
        .write("kind", slot.kind)
        .writeIfPresent("distinctCount", slot.distinctCount)
        .writeIfPresent("isInteger", slot.isInteger)
        .take();
}

ResolvedGrouping Codec<ResolvedGrouping>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    // The braces fill the record by position, so this order must match the order of the fields in
    // ResolvedGrouping.
    return {reader.read<std::string>("column"), reader.read<ItemOrigin>("origin")};
}

Json Codec<ResolvedGrouping>::encode(const ResolvedGrouping& grouping)
{
    return KeyedWriter().write("column", grouping.column).write("origin", grouping.origin).take();
}

ResolvedAggregate Codec<ResolvedAggregate>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ResolvedAggregate aggregate;
    aggregate.shelf = reader.readIfPresent<ShelfKey>("shelf");
    aggregate.column = reader.read<std::string>("column");
    // The JSON key is "func" while the member is called function; encode uses the same short key.
    aggregate.function = reader.read<AdvisorAggregateFunction>("func");
    aggregate.origin = reader.read<ItemOrigin>("origin");
    // Required even when false, which is why encode writes it without a condition.
    aggregate.synthesized = reader.read<bool>("synthesized");
    return aggregate;
}

Json Codec<ResolvedAggregate>::encode(const ResolvedAggregate& aggregate)
{
    // The function comes last although it is the record's third field.
    return KeyedWriter()
        .writeIfPresent("shelf", aggregate.shelf)
        .write("column", aggregate.column)
        .write("origin", aggregate.origin)
        .write("synthesized", aggregate.synthesized)
        .write("func", aggregate.function)
        .take();
}

ResolvedLayout Codec<ResolvedLayout>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ResolvedLayout layout;
    // Both vectors are read element by element with the codecs above, so a change to those changes
    // this message too.
    layout.grouping = reader.read<std::vector<ResolvedGrouping>>("grouping");
    layout.aggregates = reader.read<std::vector<ResolvedAggregate>>("aggregates");
    layout.shouldAggregate = reader.read<bool>("shouldAggregate");
    layout.diagnostics = reader.read<std::vector<ShelfDiagnostic>>("diagnostics");
    layout.reason = reader.read<std::string>("reason");
    return layout;
}

Json Codec<ResolvedLayout>::encode(const ResolvedLayout& layout)
{
    return KeyedWriter()
        .write("grouping", layout.grouping)
        .write("aggregates", layout.aggregates)
        .write("shouldAggregate", layout.shouldAggregate)
        .write("diagnostics", layout.diagnostics)
        .write("reason", layout.reason)
        .take();
}

ResolveShelvesQuery Codec<ResolveShelvesQuery>::decode(const Json& value, std::string_view what)
{
    const KeyedReader reader(value, what);
    ResolveShelvesQuery query;
    // The key is "slots", not the member name shelfSlots.
    query.shelfSlots = reader.read<std::vector<ShelfSlot>>("slots");
    query.explicitGroupColumns = reader.readIfPresent<std::vector<std::string>>("explicitGroupColumns");
    // A missing row count stays distinct from a count of 0.
    query.rowCount = reader.readIfPresent<int64_t>("rowCount");
    query.biMode = reader.read<bool>("biMode");
    return query;
}

Json Codec<ResolveShelvesQuery>::encode(const ResolveShelvesQuery& query)
{
    return KeyedWriter()
        .write("slots", query.shelfSlots)
        .writeIfPresent("explicitGroupColumns", query.explicitGroupColumns)
        .writeIfPresent("rowCount", query.rowCount)
        .write("biMode", query.biMode)
        .take();
}

} // namespace vorn::chart
