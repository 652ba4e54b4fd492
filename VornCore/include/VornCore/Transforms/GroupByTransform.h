#pragma once
// The step that reduces a frame to one row per distinct combination of its
// grouping columns, with aggregates computed per group.

#include "VornCore/Transforms/DateGroupGranularity.h"
#include "VornCore/Transforms/GroupByAggregateItem.h"
#include "VornCore/Transforms/Transform.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vorn {

class GroupByTransform : public TransformKind<GroupByTransform> {
public:
    GroupByTransform(std::vector<std::string> groupingColumns, std::vector<GroupByAggregateItem> groupingAggregates,
        std::vector<DateGroupGranularity> groupingGranularities);

    std::vector<std::string> groupingColumns;
    // In output order.
    std::vector<GroupByAggregateItem> groupingAggregates;
    // Parallel to groupingColumns; it may be shorter, and a missing entry
    // means none. It is stored and handed to the engine unpadded.
    std::vector<DateGroupGranularity> groupingGranularities;

    // The granularity of grouping column `index`: none past the end of
    // groupingGranularities.
    [[nodiscard]] DateGroupGranularity granularity(size_t index) const;
    // The name grouping column `index` has in the output, e.g. MONTH(order_date);
    // the empty text for an index outside groupingColumns.
    [[nodiscard]] std::string groupingColumnOutputName(size_t index) const;

    [[nodiscard]] TransformType transformType() const override { return TransformType::groupBy; }
    // Markdown with inflection markup: "Grouping by ^[2 column](inflect:true)";
    // the UI renders it as "Grouping by 2 columns".
    [[nodiscard]] std::string title() const override;
    // "By "a", "MONTH(d)", computing Sum of "x"", "By "a"", or
    // "Computes Sum of "x" over all rows" when nothing is grouped.
    [[nodiscard]] std::string description() const override;
    // {"transformType":"groupBy","groupingColumns":[…],"groupingAggregates":[…],"groupingGranularities":[…]}
    [[nodiscard]] Json toJson() const override;
    static GroupByTransform fromJson(const Json& object);
    // Rewrites the grouping columns and each aggregate's column; aggregations
    // and granularities are kept.
    [[nodiscard]] std::unique_ptr<Transform> replacingColumnReferences(
        const std::string& oldName, const std::string& newName) const override;

    friend bool operator==(const GroupByTransform& a, const GroupByTransform& b)
    {
        return a.groupingColumns == b.groupingColumns && a.groupingAggregates == b.groupingAggregates
            && a.groupingGranularities == b.groupingGranularities;
    }
};

} // namespace vorn
