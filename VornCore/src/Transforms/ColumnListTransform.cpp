#include "VornCore/Transforms/ColumnListTransform.h"

#include "VornCore/Values/ValueDisplayText.h"

#include "StringListJson.h"

namespace vorn::columnListTransform {

std::string description(const std::vector<std::string>& columns)
{
    return summaryList(summaryListLimit, columns);
}

Json toJson(TransformType type, const std::vector<std::string>& columns)
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(type);
    out["columns"] = Json(columns);
    return out;
}

std::vector<std::string> columnsFromJson(const Json& object, TransformType type)
{
    json::requireTransformType(object, type);
    return detail::readStringList(object, "columns");
}

std::vector<std::string> renamed(
    const std::vector<std::string>& columns, const std::string& oldName, const std::string& newName)
{
    return detail::mappedColumns(columns, oldName, newName);
}

} // namespace vorn::columnListTransform
