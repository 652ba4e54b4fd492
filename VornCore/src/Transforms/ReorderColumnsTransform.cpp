/*
 * Keeps an ordered list of column names as a step, with its summary text and JSON form. It has the
 * same title and the same data as ColumnOrderTransform, so in JSON the two are told apart by their
 * kind tag.
 */
#include "VornCore/Transforms/ReorderColumnsTransform.h"

#include "VornCore/Values/ValueDisplayText.h"

#include "StringListJson.h"

namespace vorn {

ReorderColumnsTransform::ReorderColumnsTransform(std::vector<std::string> columns_)
    : columns(std::move(columns_))
{
}

std::string ReorderColumnsTransform::title() const { return "Reorder Columns"; }

std::string ReorderColumnsTransform::description() const { return summaryList(100, columns); }

Json ReorderColumnsTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["columns"] = detail::stringListJson(columns);
    return out;
}

ReorderColumnsTransform ReorderColumnsTransform::fromJson(const Json& object)
{
    // Passes this step's own kind, reorderColumns and not columnOrder, as the one expected.
    json::requireTransformType(object, TransformType::reorderColumns);
    return ReorderColumnsTransform(detail::readStringList(object, "columns"));
}

std::unique_ptr<Transform> ReorderColumnsTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    // Returns a new step that the caller owns; the list is all there is to carry over.
    return std::make_unique<ReorderColumnsTransform>(detail::mappedColumns(columns, oldName, newName));
}

} // namespace vorn
