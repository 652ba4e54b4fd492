#pragma once
// The step that turns a set of values, or a range of values, of one column
// into one value, optionally only in the rows its filter rules select.
//
// The list form and the range form are not exclusive in the data: the
// constructors make one or the other, reading accepts both together, and the
// description shows the range when there is one.

#include "VornCore/Filters/FilterRule.h"
#include "VornCore/Transforms/Transform.h"
#include "VornCore/Transforms/ValueRange.h"
#include "VornCore/Values/AnyDatabaseValue.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class MergeValuesTransform final : public TransformKind<MergeValuesTransform> {
public:
    std::string column;
    // Range form: the values from start to end are merged.
    std::optional<ValueRange> valueRange;
    // List form: the values merged; an absent entry is NULL.
    std::vector<OptionalDatabaseValue> values;
    // What the merged values become; absent is NULL.
    OptionalDatabaseValue toValue;
    // Rows the step applies to; empty means all rows.
    std::vector<FilterRule> filterRules;

    // List form.
    MergeValuesTransform(std::string column, std::vector<OptionalDatabaseValue> values, OptionalDatabaseValue toValue,
        std::vector<FilterRule> filterRules = {});
    // Range form, over all rows. A template only so that a braced pair of
    // values, {a, b}, picks the list form instead of being ambiguous.
    template <std::same_as<ValueRange> Range>
    MergeValuesTransform(std::string column, Range valueRange, OptionalDatabaseValue toValue)
        : column(std::move(column))
        , valueRange(std::move(valueRange))
        , toValue(std::move(toValue))
    {
    }

    [[nodiscard]] TransformType transformType() const override { return TransformType::mergeValues; }
    // "Merge values in column: " and the column.
    [[nodiscard]] std::string title() const override;
    // "Values: 'a', 'b' become 'c'" (or "Values from … to …"), then the rules' clause.
    [[nodiscard]] std::string description() const override;

    // {"transformType", "column", "valueRange"?, "values", "toValue"?, "filterRules"}
    [[nodiscard]] Json toJson() const override;
    // "valueRange" and "toValue" may be missing or null; the rest is required.
    static MergeValuesTransform fromJson(const Json& object);

    // Renames `column` and each rule's column; the values stay.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const MergeValuesTransform& a, const MergeValuesTransform& b)
    {
        return a.column == b.column && a.valueRange == b.valueRange && a.values == b.values
            && a.toValue == b.toValue && a.filterRules == b.filterRules;
    }
};

} // namespace vorn
