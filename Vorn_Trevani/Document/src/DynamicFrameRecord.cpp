#include "VornTrevani/Document/DynamicFrameRecord.h"

#include <limits>

namespace vorn {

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
    const int64_t limit = json::int64(value, "limit");
    if (limit < std::numeric_limits<int32_t>::min() || limit > std::numeric_limits<int32_t>::max())
        throw DecodingError(DecodingError::Kind::dataCorrupted, "Number for \"limit\" does not fit a 32-bit integer.");
    frame->m_record = value;
    return frame;
}

} // namespace vorn
