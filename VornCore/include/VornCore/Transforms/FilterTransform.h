#pragma once
// The step that keeps only the rows satisfying every one of its rules. The
// rules are not checked against the frame's columns here; the engine judges
// them when the pipeline runs.

#include "VornCore/Filters/FilterRule.h"
#include "VornCore/Transforms/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class FilterTransform final : public TransformKind<FilterTransform> {
public:
    std::vector<FilterRule> rules;

    explicit FilterTransform(std::vector<FilterRule> rules = {});

    [[nodiscard]] TransformType transformType() const override { return TransformType::filter; }
    // Always "Filter".
    [[nodiscard]] std::string title() const override;
    // "All rows kept (no rules)", or "Keeps only rows where " and the rules'
    // summaries joined by " and ".
    [[nodiscard]] std::string description() const override;

    // {"transformType": "filter", "rules": […]}
    [[nodiscard]] Json toJson() const override;
    // Both keys are required.
    static FilterTransform fromJson(const Json& object);

    // Renames the column of every rule; operators and values stay.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    // The same rules in the same order.
    friend bool operator==(const FilterTransform& a, const FilterTransform& b) { return a.rules == b.rules; }
};

} // namespace vorn
