/*
 * Converts one connection between a data frame and a chart to and from its JSON record. Both
 * directions use the same keys, so renaming a key in one method stops the other from finding it.
 */
#include "VornTrevani/Canvas/CanvasConnection.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

Json CanvasConnection::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(id);
    out["dataFrameId"] = vorn::toJson(dataFrameId);
    out["dataChartId"] = vorn::toJson(dataChartId);
    out["mode"] = mode == Mode::readWrite ? "readWrite" : "read";
    // The key is left out when no dynamic frame is set, and the reader leaves the optional empty
    // when the key is missing.
    if (dynamicFrameId)
        out["dynamicFrameId"] = vorn::toJson(*dynamicFrameId);
    return out;
}

CanvasConnection CanvasConnection::fromJson(const Json& value)
{
    json::requireObject(value, "a canvas connection");
    CanvasConnection connection;
    connection.id = uuidFromJson(json::member(value, "id"), "\"id\"");
    connection.dataFrameId = uuidFromJson(json::member(value, "dataFrameId"), "\"dataFrameId\"");
    connection.dataChartId = uuidFromJson(json::member(value, "dataChartId"), "\"dataChartId\"");
    // The text must match exactly: "readwrite" or an empty mode throws instead of falling back to
    // read-only.
    const std::string mode = json::string(value, "mode");
    if (mode == "read")
        connection.mode = Mode::read;
    else if (mode == "readWrite")
        connection.mode = Mode::readWrite;
    else
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            "Cannot initialize CanvasConnection.Mode from invalid String value " + mode + ".");
    if (const Json* dynamic = json::optionalMember(value, "dynamicFrameId"))
        connection.dynamicFrameId = uuidFromJson(*dynamic, "\"dynamicFrameId\"");
    return connection;
}

} // namespace vorn
