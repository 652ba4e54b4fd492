/*
 * Reads and writes one filter rule per column through two callbacks, which the first constructor
 * binds to an exploration's filter state. An edit takes the whole state from the read callback,
 * changes one column and hands it back through write, which then announces the change. No filter
 * state is cached here.
 */
#include "VornTrevani/Exploration/ExplorationFilterRuleStore.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Filters/DataFrameFilterRuleStore.h>

#include <VornCore/Analyses/DistributionReader.h>

namespace vorn {

ExplorationFilterRuleStore::ExplorationFilterRuleStore(DataChartPtr exploration, DataFrame* sourceFrame)
    : ExplorationFilterRuleStore([exploration] { return exploration->filterState(); },
          [exploration](ExplorationFilterState state) { exploration->setFilterState(std::move(state)); }, sourceFrame)
{
}

ExplorationFilterRuleStore::ExplorationFilterRuleStore(Read read, Write write, DataFrame* sourceFrame)
    : m_read(std::move(read))
    , m_write(std::move(write))
    , m_frame(sourceFrame)
{
}

std::optional<FilterRule> ExplorationFilterRuleStore::rule(const std::string& column) const
{
    // Just the first rule counts here, even when the column holds several.
    const std::vector<FilterRule> rules = m_read().rules(column);
    return rules.empty() ? std::nullopt : std::optional(rules.front());
}

void ExplorationFilterRuleStore::write(ExplorationFilterState state)
{
    m_write(std::move(state));
    // The listener runs last, once the new state has been handed over.
    if (m_onFilterChange)
        m_onFilterChange();
}

void ExplorationFilterRuleStore::setRule(const std::optional<FilterRule>& rule, const std::string& column)
{
    ExplorationFilterState state = m_read();
    if (rule)
        state.setRules({*rule}, column);
    else
        state.clearRules(column);
    write(std::move(state));
}

void ExplorationFilterRuleStore::clearRule(const std::string& column) { setRule(std::nullopt, column); }

std::shared_ptr<DistributionReader> ExplorationFilterRuleStore::reader(const std::string& column) const
{
    // The frame is a plain pointer: null gives no reader, otherwise it must still exist at this
    // call.
    return m_frame ? frameDistributionReader(*m_frame, column) : nullptr;
}

} // namespace vorn
