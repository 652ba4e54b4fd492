/*
 * Holds the old and new name of one column as a step, with its texts and JSON form. The two names
 * play different parts: the old one refers to an existing column, the new one is what the step
 * produces.
 */
#include "VornCore/Transforms/RenameColumnTransform.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

RenameColumnTransform::RenameColumnTransform(std::string oldName_, std::string newName_)
    : oldName(std::move(oldName_))
    , newName(std::move(newName_))
{
}

std::string RenameColumnTransform::title() const { return "Rename column: " + oldName; }

std::string RenameColumnTransform::description() const { return "To " + newName; }

Json RenameColumnTransform::toJson() const
{
    Json out = Json::object();
    out["transformType"] = vorn::toJson(transformType());
    out["oldName"] = oldName;
    out["newName"] = newName;
    return out;
}

RenameColumnTransform RenameColumnTransform::fromJson(const Json& object)
{
    json::readKindTag(object);
    return RenameColumnTransform(json::string(object, "oldName"), json::string(object, "newName"));
}

std::unique_ptr<Transform> RenameColumnTransform::replacingColumnReferences(
    const std::string& oldColumn, const std::string& newColumn) const
{
    // Only the old name is mapped. For a step from a to b, renaming a to c gives c to b, while
    // renaming b changes nothing.
    return std::make_unique<RenameColumnTransform>(mappedColumn(oldName, oldColumn, newColumn), newName);
}

} // namespace vorn
