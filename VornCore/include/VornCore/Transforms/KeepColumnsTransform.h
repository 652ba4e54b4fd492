#pragma once
// The step that keeps only the listed columns, in the listed order. Names are
// not checked here; the engine judges them when the pipeline runs.

#include "VornCore/Transforms/Transform.h"

#include <string>
#include <vector>

namespace vorn {

class KeepColumnsTransform : public TransformKind<KeepColumnsTransform> {
public:
    explicit KeepColumnsTransform(std::vector<std::string> columns);

    std::vector<std::string> columns;

    [[nodiscard]] TransformType transformType() const override { return TransformType::keepColumns; }
    // "Keeps Column", whatever the number of columns.
    [[nodiscard]] std::string title() const override;
    // The names joined by ", " as they stand, cut after 100 names with a count
    // of the rest and the total.
    [[nodiscard]] std::string description() const override;
    // {"transformType":"keepColumns","columns":[…]}; both keys required when read.
    [[nodiscard]] Json toJson() const override;
    static KeepColumnsTransform fromJson(const Json& object);
    // Renames every matching entry of columns; order is kept.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const KeepColumnsTransform& a, const KeepColumnsTransform& b)
    {
        return a.columns == b.columns;
    }
};

} // namespace vorn
