#include "VornCore/Values/Time.h"

#include "VornCore/Foundation/Json.h"
#include "TimeOfDayText.h"

namespace vorn {

std::string Time::description() const
{
    // The magnitude as unsigned, so the most negative value has one too.
    const bool negative = m_underlyingValue < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(m_underlyingValue) : static_cast<uint64_t>(m_underlyingValue);
    return (negative ? "-" : "") + detail::timeOfDayText(magnitude);
}

Json Time::toJson() const
{
    Json out = Json::object();
    out["underlyingValue"] = m_underlyingValue;
    return out;
}

Time Time::fromJson(const Json& value)
{
    json::requireObject(value, "Time");
    return Time(json::int64(value, "underlyingValue"));
}

} // namespace vorn
