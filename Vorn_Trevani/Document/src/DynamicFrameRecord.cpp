/*
 * Stores a dynamic frame as its JSON record and picks out just the two ids as fields. Because the
 * whole record is kept, keys this code does not know survive a load and save. New records and
 * changed queries are built as JSON and sent through fromJson, so they all pass the same checks.
 */
#include "VornTrevani/Document/DynamicFrameRecord.h"

#include "VornCore/Foundation/Json.h"
#include <limits>

namespace vorn {

Json DynamicFrameRecord::toJson() const { return *m_record; }

// Results cast to void are read only for their checks, so a malformed record fails here and not
// when it is used later.
std::shared_ptr<DynamicFrameRecord> DynamicFrameRecord::fromJson(const Json& value)
{
    json::requireObject(value, "a dynamic frame");
    auto frame = std::make_shared<DynamicFrameRecord>();
    frame->m_id = uuidFromJson(json::member(value, "id"), "\"id\"");
    (void)json::string(value, "name");
    frame->m_baseFrameId = uuidFromJson(json::member(value, "baseFrameId"), "\"baseFrameId\"");
    (void)json::optionalString(value, "query");
    for (const Json& column : json::array(value, "groupingColumns"))
        (void)json::asString(column, "a grouping column");
    (void)json::array(value, "groupingAggregates");
    (void)json::array(value, "filterRules");
    (void)json::array(value, "sortDescriptors");
    // Read as 64 bits so that an oversized number can be seen and refused: 2147483647 passes,
    // 2147483648 throws.
    const int64_t limit = json::int64(value, "limit");
    if (limit < std::numeric_limits<int32_t>::min() || limit > std::numeric_limits<int32_t>::max())
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Number for \"limit\" does not fit a 32-bit integer.");
    frame->m_record = value;
    return frame;
}

std::shared_ptr<DynamicFrameRecord> DynamicFrameRecord::make(const Uuid& id, const std::string& name, const Uuid& baseFrameId)
{
    Json record = Json::object();
    record["id"] = id.toString();
    record["name"] = name;
    record["baseFrameId"] = baseFrameId.toString();
    record["groupingColumns"] = Json::array();
    record["groupingAggregates"] = Json::array();
    record["filterRules"] = Json::array();
    record["sortDescriptors"] = Json::array();
    record["limit"] = defaultLimit;
    return fromJson(record);
}

// Leaves this frame unchanged and returns a copy with the same id. The base frame and resolver are
// not part of the JSON, so they must be carried over by hand.
std::shared_ptr<DynamicFrameRecord> DynamicFrameRecord::withQuery(const std::string& query) const
{
    Json record = *m_record;
    record["query"] = query;
    auto copy = fromJson(record);
    copy->m_baseFrame = m_baseFrame;
    copy->frameResolver = frameResolver;
    return copy;
}

std::optional<std::string> DynamicFrameRecord::query() const
{
    return json::optionalString(*m_record, "query");
}

} // namespace vorn
