/*
 * Looks up, replaces and clears one column's filter rule in a data frame's rule list, and hands
 * out readers over the frame's value distributions. Lookup and replacement share one test of which
 * rules belong to a column, so a rule that lookup finds is one that a later write removes. Without
 * a frame, reads give nothing and writes do nothing.
 */
#include "VornTrevani/Filters/DataFrameFilterRuleStore.h"

#include "VornTrevani/Document/DataFrame.h"

#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/Schema.h>

#include <algorithm>

namespace vorn {

// A rule on a date part counts as the column's own: for column "ordered", a rule on "ordered.year"
// matches and one on "ordered.week" does not. If the frame has a real column named "ordered.year",
// the rule belongs to that column instead.
bool isRuleOfColumn(const FilterRule& rule, const std::string& column, const std::vector<std::string>& columns)
{
    if (rule.column == column)
        return true;
    // The length test comes first, so that indexing at column.size() stays inside the string.
    if (rule.column.size() <= column.size() + 1 || !rule.column.starts_with(column) || rule.column[column.size()] != '.')
        return false;
    const std::string_view part = std::string_view(rule.column).substr(column.size() + 1);
    if (part != "year" && part != "month" && part != "day")
        return false;
    return std::find(columns.begin(), columns.end(), rule.column) == columns.end();
}

// Drops each rule of the column, date parts included, then appends the new one, which so moves to
// the end. A null rule only removes.
std::vector<FilterRule> replacingRule(std::vector<FilterRule> rules, const std::optional<FilterRule>& rule,
    const std::string& column, const std::vector<std::string>& columns)
{
    std::erase_if(rules, [&](const FilterRule& stored) { return isRuleOfColumn(stored, column, columns); });
    if (rule)
        rules.push_back(*rule);
    return rules;
}

namespace {

std::vector<std::string> frameColumns(const DataFrame& frame)
{
    std::vector<std::string> names;
    if (const auto& schema = frame.state()->schema)
        for (const SchemaItem& item : schema->columns)
            names.push_back(item.name);
    return names;
}

} // namespace

DataFrameFilterRuleStore::DataFrameFilterRuleStore(DataFrame& frame) : m_frame(&frame) { }

std::optional<FilterRule> DataFrameFilterRuleStore::rule(const std::string& column) const
{
    if (!m_frame)
        return std::nullopt;
    const auto& rules = m_frame->filters();
    const std::vector<std::string> columns = frameColumns(*m_frame);
    const auto found = std::find_if(
        rules.begin(), rules.end(), [&](const FilterRule& rule) { return isRuleOfColumn(rule, column, columns); });
    return found == rules.end() ? std::nullopt : std::optional(*found);
}

void DataFrameFilterRuleStore::setRule(const std::optional<FilterRule>& rule, const std::string& column)
{
    if (m_frame)
        m_frame->setFilters(replacingRule(m_frame->filters(), rule, column, frameColumns(*m_frame)));
}

void DataFrameFilterRuleStore::clearRule(const std::string& column) { setRule(std::nullopt, column); }

std::shared_ptr<DistributionReader> DataFrameFilterRuleStore::reader(const std::string& column) const
{
    return m_frame ? frameDistributionReader(*m_frame, column) : nullptr;
}

// Builds a new reader over the existing data, so that a panel's search does not disturb the
// frame's own reader.
std::shared_ptr<DistributionReader> frameDistributionReader(const DataFrame& frame, const std::string& column)
{
    const FrameDistributions& distributions = *frame.state()->distributions;
    const auto found = distributions.readers.find(column);
    if (found == distributions.readers.end() || !found->second || !found->second->data())
        return nullptr;
    // A filter panel lists a column's values in their own ascending order,
    // whatever order the frame's value counts were computed in.
    return std::make_shared<DistributionReader>(
        found->second->data(), std::nullopt, DistributionReaderSortValue {.sortByValues = true, .sortDesc = false});
}

} // namespace vorn
