#include "VornTrevani/Filters/DataFrameFilterRuleStore.h"

#include "VornTrevani/Document/DataFrame.h"

#include <VornCore/Analyses/DistributionReader.h>

#include <algorithm>

namespace vorn {

std::vector<FilterRule> replacingRule(std::vector<FilterRule> rules, const std::optional<FilterRule>& rule, const std::string& column)
{
    std::erase_if(rules, [&](const FilterRule& stored) { return stored.column == column; });
    if (rule)
        rules.push_back(*rule);
    return rules;
}

DataFrameFilterRuleStore::DataFrameFilterRuleStore(DataFrame& frame) : m_frame(&frame) { }

std::optional<FilterRule> DataFrameFilterRuleStore::rule(const std::string& column) const
{
    if (!m_frame)
        return std::nullopt;
    const auto& rules = m_frame->filters();
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const FilterRule& rule) { return rule.column == column; });
    return found == rules.end() ? std::nullopt : std::optional(*found);
}

void DataFrameFilterRuleStore::setRule(const std::optional<FilterRule>& rule, const std::string& column)
{
    if (m_frame)
        m_frame->setFilters(replacingRule(m_frame->filters(), rule, column));
}

void DataFrameFilterRuleStore::clearRule(const std::string& column) { setRule(std::nullopt, column); }

std::shared_ptr<DistributionReader> DataFrameFilterRuleStore::reader(const std::string& column) const
{
    if (!m_frame)
        return nullptr;
    const FrameDistributions& distributions = *m_frame->state()->distributions;
    const auto found = distributions.readers.find(column);
    if (found == distributions.readers.end() || !found->second || !found->second->data())
        return nullptr;
    return std::make_shared<DistributionReader>(found->second->data());
}

} // namespace vorn
