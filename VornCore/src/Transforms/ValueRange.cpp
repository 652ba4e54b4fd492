/*
 * Holds a start and an end value, both required, and converts them to display text and JSON. The
 * bounds are kept in the order given and are not compared with each other.
 */
#include "VornCore/Transforms/ValueRange.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Values/ValueDisplayText.h"

#include <utility>

namespace vorn {

ValueRange::ValueRange(AnyDatabaseValue start, AnyDatabaseValue end)
    : start(std::move(start))
    , end(std::move(end))
{
}

std::string ValueRange::summary() const { return "Values from " + summaryText(start) + " to " + summaryText(end); }

Json ValueRange::toJson() const
{
    Json out = Json::object();
    out["start"] = start.toJson();
    out["end"] = end.toJson();
    return out;
}

ValueRange ValueRange::fromJson(const Json& object)
{
    json::requireObject(object, "\"valueRange\"");
    // C++ does not fix which argument is read first, so if both bounds are bad either error may
    // surface.
    return ValueRange(AnyDatabaseValue::fromJson(json::member(object, "start")),
        AnyDatabaseValue::fromJson(json::member(object, "end")));
}

} // namespace vorn
