/*
 * Keeps the names of columns to delete as a step, with its title, summary and JSON form. Instances
 * are rebuilt, not edited, when a column is renamed.
 */
#include "VornCore/Transforms/DeleteColumnsTransform.h"

#include "VornCore/Values/ValueDisplayText.h"

#include "StringListJson.h"

namespace vorn {

DeleteColumnsTransform::DeleteColumnsTransform(std::vector<std::string> columns_)
    : columns(std::move(columns_))
{
}

std::string DeleteColumnsTransform::title() const
{
    // Singular for exactly one name; an empty list also gets the plural.
    return columns.size() == 1 ? "Delete Column" : "Delete Columns";
}

// The limit of 100 is passed to summaryList along with the full list.
std::string DeleteColumnsTransform::description() const { return summaryList(100, columns); }

Json DeleteColumnsTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["columns"] = detail::stringListJson(columns);
    return out;
}

DeleteColumnsTransform DeleteColumnsTransform::fromJson(const Json& object)
{
    // The "columns" key alone does not tell this step from the other list steps, so the expected
    // kind is passed in first.
    json::requireTransformType(object, TransformType::deleteColumns);
    return DeleteColumnsTransform(detail::readStringList(object, "columns"));
}

std::unique_ptr<Transform> DeleteColumnsTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    return std::make_unique<DeleteColumnsTransform>(detail::mappedColumns(columns, oldName, newName));
}

} // namespace vorn
