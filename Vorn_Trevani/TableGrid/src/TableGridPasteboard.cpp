/*
 * Converts index sets to and from JSON bytes, and data source ids to and from their text form, for
 * the pasteboard.
 */
#include "VornTrevani/TableGrid/TableGridPasteboard.h"

#include "VornCore/Foundation/Json.h"
namespace vorn::tableGridPasteboard {

QByteArray encodeIndexes(const IndexSet& indexes)
{
    return QByteArray::fromStdString(indexes.toJson().dump());
}

std::optional<IndexSet> decodeIndexes(const QByteArray& data)
{
    try {
        return IndexSet::fromJson(json::parse(std::string_view(data.constData(), size_t(data.size()))));
    } catch (const DecodingError&) {
        // Data that raises DecodingError becomes an empty result; other exceptions pass on to the
        // caller.
        return std::nullopt;
    }
}

QByteArray encodeDataSourceId(const Uuid& id)
{
    return QByteArray::fromStdString(id.toString());
}

std::optional<Uuid> decodeDataSourceId(const QByteArray& data)
{
    return Uuid::fromString(std::string_view(data.constData(), size_t(data.size())));
}

} // namespace vorn::tableGridPasteboard
