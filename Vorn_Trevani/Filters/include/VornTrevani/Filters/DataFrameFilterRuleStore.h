#pragma once
// The rule store over a frame's own filters (DataFrame::filters): each change
// assigns the whole new list, which the frame announces and its controller
// answers with the filtered preview. The frame must outlive the store (the
// store holds it weakly and does nothing once it is gone).
//
// Main thread only.

#include "VornTrevani/Filters/FilterRuleStore.h"

#include <QPointer>

namespace vorn {

class DataFrame;

class DataFrameFilterRuleStore final : public FilterRuleStore {
public:
    explicit DataFrameFilterRuleStore(DataFrame& frame);

    [[nodiscard]] std::optional<FilterRule> rule(const std::string& column) const override;
    void setRule(const std::optional<FilterRule>& rule, const std::string& column) override;
    void clearRule(const std::string& column) override;
    [[nodiscard]] std::shared_ptr<DistributionReader> reader(const std::string& column) const override;

private:
    QPointer<DataFrame> m_frame;
};

// Whether `rule` is the rule of `column`: on the column itself, or on a part
// of its dates ("<column>.year", ".month", ".day") unless `columns` has a
// column of that very name.
[[nodiscard]] bool isRuleOfColumn(const FilterRule& rule, const std::string& column, const std::vector<std::string>& columns);

// A new reader over the frame's value counts of the column; none while the
// frame has no counts of it. Every rule store over a frame's values uses it.
[[nodiscard]] std::shared_ptr<DistributionReader> frameDistributionReader(const DataFrame& frame, const std::string& column);

// The list with every rule of `column` removed and `rule` appended.
[[nodiscard]] std::vector<FilterRule> replacingRule(std::vector<FilterRule> rules, const std::optional<FilterRule>& rule,
    const std::string& column, const std::vector<std::string>& columns = {});

} // namespace vorn
