/*
 * Holds the part shared by chart items: construction with an id, and the reading and writing of
 * the common JSON keys. The item codecs call the read helper before touching their own keys and
 * the write helper before adding theirs.
 */
#include "ChartSpec/Items/ChartItemFields.h"

#include "ChartSpec/Codec/JsonCodec.h"
#include "ChartSpec/Support/Precondition.h"

namespace vorn::chart {

ChartItemFields::ChartItemFields(std::string id)
    : m_id(std::move(id))
{
    // Tests the member, because the parameter has already been moved from.
    precondition(!m_id.empty(), "a chart item needs a non-empty id");
}

// The tag argument selects this overload, which skips the id check, so an id read from a document
// does not trip the precondition.
ChartItemFields::ChartItemFields(DecodedTag, std::string id)
    : m_id(std::move(id))
{
}

ChartItemFields ChartItemFields::decoded(std::string id) { return ChartItemFields(DecodedTag {}, std::move(id)); }

ChartItemFields readItemFields(const KeyedReader& reader, std::string_view tag, std::string_view typeName, PositionKey position)
{
    // The type is checked before the other keys, so JSON for another kind of item is reported as
    // such and not as a missing key.
    const std::string found = reader.read<std::string>("type");
    if (found != tag)
        reader.failAt("type", DecodingError::Kind::dataCorrupted,
            std::string(typeName) + " requires type=\"" + std::string(tag) + "\", got \"" + found + "\"");
    ChartItemFields fields = ChartItemFields::decoded(reader.read<std::string>("id"));
    fields.zIndex = reader.read<int64_t>("zIndex", 0);
    fields.visible = reader.read<bool>("visible", true);
    // The caller decides whether a position must be present. When it need not be, a missing one
    // becomes absolute (0, 0).
    fields.position = position == PositionKey::required ? reader.read<ItemPosition>("position")
                                                        : reader.read<ItemPosition>("position", ItemPosition::absolute(0, 0));
    fields.size = reader.readIfPresent<ItemSize>("size");
    fields.positionPinned = reader.read<bool>("positionPinned", false);
    return fields;
}

void writeItemFields(KeyedWriter& writer, std::string_view tag, const ChartItemFields& fields)
{
    writer.write("type", std::string(tag))
        .write("id", fields.id())
        .write("zIndex", fields.zIndex)
        .write("visible", fields.visible)
        .write("position", fields.position)
        .writeOrNull("size", fields.size);
    // Written just when true; a missing key decodes to false, so the value survives a round trip.
    if (fields.positionPinned)
        writer.write("positionPinned", true);
}

} // namespace vorn::chart
