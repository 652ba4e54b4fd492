#pragma once
// The step that changes the type of one column.

#include "VornCore/Transforms/Transform.h"
#include "VornCore/Types/CastableType.h"

#include <string>

namespace vorn {

class ColumnCastTransform : public TransformKind<ColumnCastTransform> {
public:
    ColumnCastTransform(std::string column, CastableType toType);

    // The column whose type changes.
    std::string column;
    // The target type, with its precision and scale or element type.
    CastableType toType;

    [[nodiscard]] TransformType transformType() const override { return TransformType::columnCast; }
    // "Cast column: price"
    [[nodiscard]] std::string title() const override;
    // "To Decimal(10,2)"
    [[nodiscard]] std::string description() const override;
    // {"transformType": "columnCast", "column": …, "toType": {…}}
    [[nodiscard]] Json toJson() const override;
    // All three keys are required; a "transformType" of another kind reads as this one.
    static ColumnCastTransform fromJson(const Json& value);
    // Renames `column`; the target type stays.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const ColumnCastTransform& a, const ColumnCastTransform& b)
    {
        return a.column == b.column && a.toType == b.toType;
    }
};

} // namespace vorn
