#pragma once
// The step that adds one computed column from an expression.
//
// The step only records the expression; it is validated against the frame's
// columns elsewhere and executed by the engine.

#include "VornCore/Transforms/Transform.h"
#include "VornCore/Types/CastableType.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class CustomColumnTransform : public TransformKind<CustomColumnTransform> {
public:
    CustomColumnTransform(std::string expression, std::string name, CastableType outputType,
        std::vector<std::string> referencedColumns, std::optional<std::string> placedAfterColumn = std::nullopt);

    // The column expression as typed.
    std::string expression;
    // The new column's name.
    std::string name;
    // The new column's type.
    CastableType outputType;
    // The existing columns the expression refers to, in the parser's order.
    std::vector<std::string> referencedColumns;
    // The column the new one follows; absent places it first.
    std::optional<std::string> placedAfterColumn;

    [[nodiscard]] TransformType transformType() const override { return TransformType::customColumn; }
    // Always "Create Column".
    [[nodiscard]] std::string title() const override;
    // New column: "total" of type: Double
    [[nodiscard]] std::string description() const override;
    // {"transformType", "expression", "name", "outputType", "referencedColumns",
    //  "placedAfterColumn" (only when present)}
    [[nodiscard]] Json toJson() const override;
    // The first five keys are required; "placedAfterColumn" may be missing or null.
    static CustomColumnTransform fromJson(const Json& value);
    // Maps `referencedColumns` and `placedAfterColumn`, and in `expression`
    // replaces every "oldName" in double quotes, literally and case-sensitively,
    // by "newName" in double quotes. `name` and `outputType` stay.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const CustomColumnTransform& a, const CustomColumnTransform& b)
    {
        return a.expression == b.expression && a.name == b.name && a.outputType == b.outputType
            && a.referencedColumns == b.referencedColumns && a.placedAfterColumn == b.placedAfterColumn;
    }
};

} // namespace vorn
