#pragma once
// The step that moves the listed columns to the front, in the listed order,
// followed by every other column in its current order.

#include "VornCore/Transforms/Transform.h"

#include <string>
#include <vector>

namespace vorn {

class ReorderColumnsTransform : public TransformKind<ReorderColumnsTransform> {
public:
    explicit ReorderColumnsTransform(std::vector<std::string> columns);

    std::vector<std::string> columns;

    [[nodiscard]] TransformType transformType() const override { return TransformType::reorderColumns; }
    // "Reorder Columns"
    [[nodiscard]] std::string title() const override;
    // The names joined by ", " as they stand, cut after 100 names with a count
    // of the rest and the total.
    [[nodiscard]] std::string description() const override;
    // {"transformType":"reorderColumns","columns":[…]}; both keys required when read.
    [[nodiscard]] Json toJson() const override;
    static ReorderColumnsTransform fromJson(const Json& object);
    // Renames every matching entry of columns; order is kept.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const ReorderColumnsTransform& a, const ReorderColumnsTransform& b)
    {
        return a.columns == b.columns;
    }
};

} // namespace vorn
