#pragma once
// The step that orders a frame's rows by a list of sort keys, the first key
// deciding first.

#include "VornCore/Transforms/FrameSortDescriptor.h"
#include "VornCore/Transforms/Transform.h"

#include <string>
#include <vector>

namespace vorn {

class SortTransform : public TransformKind<SortTransform> {
public:
    explicit SortTransform(std::vector<FrameSortDescriptor> descriptors);

    std::vector<FrameSortDescriptor> descriptors;

    [[nodiscard]] TransformType transformType() const override { return TransformType::sort; }
    // "Sort"
    [[nodiscard]] std::string title() const override;
    // One "column: forward|reverse" line per key, joined by line feeds; names
    // are shown as they stand.
    [[nodiscard]] std::string description() const override;
    // {"transformType":"sort","descriptors":[…]}
    [[nodiscard]] Json toJson() const override;
    static SortTransform fromJson(const Json& object);
    // Rewrites each key's column; directions are kept.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const SortTransform& a, const SortTransform& b) { return a.descriptors == b.descriptors; }
};

} // namespace vorn
