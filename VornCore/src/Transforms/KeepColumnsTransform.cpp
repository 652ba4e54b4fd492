/*
 * Keeps the names of columns to retain as a step, with its summary text and JSON form. Its data
 * has the same shape as that of the delete step, so the kind tag alone gives the list its opposite
 * meaning.
 */
#include "VornCore/Transforms/KeepColumnsTransform.h"

#include "VornCore/Values/ValueDisplayText.h"

#include "StringListJson.h"

namespace vorn {

KeepColumnsTransform::KeepColumnsTransform(std::vector<std::string> columns_)
    : columns(std::move(columns_))
{
}

std::string KeepColumnsTransform::title() const { return "Keeps Column"; }

std::string KeepColumnsTransform::description() const { return summaryList(100, columns); }

Json KeepColumnsTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["columns"] = detail::stringListJson(columns);
    return out;
}

KeepColumnsTransform KeepColumnsTransform::fromJson(const Json& object)
{
    // Guards that meaning: the expected kind is passed in before the names are read.
    json::requireTransformType(object, TransformType::keepColumns);
    return KeepColumnsTransform(detail::readStringList(object, "columns"));
}

std::unique_ptr<Transform> KeepColumnsTransform::replacingColumnReferences(
    const std::string& oldName, const std::string& newName) const
{
    // Makes a new step from the mapped names; this one is left unchanged.
    return std::make_unique<KeepColumnsTransform>(detail::mappedColumns(columns, oldName, newName));
}

} // namespace vorn
