/*
 * Keeps an ordered list of column names as a step, with its summary text and JSON form. The order
 * of the list is its content, so it is stored and written as given.
 */
#include "VornCore/Transforms/ColumnOrderTransform.h"

#include "VornCore/Values/ValueDisplayText.h"

#include "StringListJson.h"

namespace vorn {

ColumnOrderTransform::ColumnOrderTransform(std::vector<std::string> columns_)
    : columns(std::move(columns_))
{
}

std::string ColumnOrderTransform::title() const { return "Reorder Columns"; }

std::string ColumnOrderTransform::description() const { return summaryList(100, columns); }

Json ColumnOrderTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["columns"] = detail::stringListJson(columns);
    return out;
}

ColumnOrderTransform ColumnOrderTransform::fromJson(const Json& object)
{
    // Names the expected kind before the list is read, since other column list steps use the same
    // "columns" key.
    json::requireTransformType(object, TransformType::columnOrder);
    return ColumnOrderTransform(detail::readStringList(object, "columns"));
}

std::unique_ptr<Transform> ColumnOrderTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    // The list is the step's only state, so building from the mapped names loses nothing.
    return std::make_unique<ColumnOrderTransform>(detail::mappedColumns(columns, oldName, newName));
}

} // namespace vorn
