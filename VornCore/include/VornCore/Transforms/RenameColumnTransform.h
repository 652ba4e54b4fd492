#pragma once
// The step that gives one column a new name. Neither name is checked here: a
// rename of a column the frame lacks fails, if at all, when the engine runs it.

#include "VornCore/Transforms/Transform.h"

#include <string>

namespace vorn {

class RenameColumnTransform : public TransformKind<RenameColumnTransform> {
public:
    RenameColumnTransform(std::string oldName, std::string newName);

    // The column the step reads.
    std::string oldName;
    // The name the step gives it.
    std::string newName;

    [[nodiscard]] TransformType transformType() const override { return TransformType::renameColumn; }
    // "Rename column: <oldName>"
    [[nodiscard]] std::string title() const override;
    // "To <newName>"
    [[nodiscard]] std::string description() const override;
    // {"transformType":"renameColumn","oldName":…,"newName":…}
    [[nodiscard]] Json toJson() const override;
    static RenameColumnTransform fromJson(const Json& object);
    // Only `oldName` is a reference; `newName` is the name this step creates.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldColumn, const std::string& newColumn) const override;

    friend bool operator==(const RenameColumnTransform& a, const RenameColumnTransform& b)
    {
        return a.oldName == b.oldName && a.newName == b.newName;
    }
};

} // namespace vorn
