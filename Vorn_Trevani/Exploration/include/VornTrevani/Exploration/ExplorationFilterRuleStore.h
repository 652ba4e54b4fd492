#pragma once
// The rule store of the Filter shelf's popover: a column's condition lives
// in the exploration's filter state. The panel edits one rule per column:
// Apply leaves exactly that rule (other writers' further rules of the column
// go), Clear empties the column's rules and keeps it on the shelf. The
// values come from the source frame's counts.
//
// The store reads and writes the filter state it is given: the chart
// item's (re-applying the chart, and its undo step, is then the job of
// whoever sets onFilterChange, called after every write), or the chart
// tab's edits, which draw the chart under it before the item stores it.
//
// Main thread only. Holds the chart strongly; does nothing once the frame
// is gone for reading values.

#include "VornTrevani/Charts/DataChart.h"

#include <VornTrevani/Filters/FilterRuleStore.h>

#include <QPointer>

#include <functional>

namespace vorn {

class DataFrame;

class ExplorationFilterRuleStore final : public FilterRuleStore {
public:
    ExplorationFilterRuleStore(DataChartPtr exploration, DataFrame* sourceFrame);
    using Read = std::function<ExplorationFilterState()>;
    using Write = std::function<void(ExplorationFilterState)>;
    ExplorationFilterRuleStore(Read read, Write write, DataFrame* sourceFrame);

    void setOnFilterChange(std::function<void()> callback) { m_onFilterChange = std::move(callback); }

    [[nodiscard]] std::optional<FilterRule> rule(const std::string& column) const override;
    void setRule(const std::optional<FilterRule>& rule, const std::string& column) override;
    void clearRule(const std::string& column) override;
    [[nodiscard]] std::shared_ptr<DistributionReader> reader(const std::string& column) const override;

private:
    void write(ExplorationFilterState state);

    Read m_read;
    Write m_write;
    QPointer<DataFrame> m_frame;
    std::function<void()> m_onFilterChange;
};

} // namespace vorn
