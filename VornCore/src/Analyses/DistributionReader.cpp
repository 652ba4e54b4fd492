/*
 * Shows value counts as a filtered and sorted list while the counts themselves stay untouched.
 * m_indices maps a visible row to a row of the data, and m_count says how many of its leading
 * entries are visible. Filtering and sorting hand that mapping to the data's Filter and Sort and
 * then emit changed; the getters read through it.
 */
#include "VornCore/Analyses/DistributionReader.h"

#include <numeric>
#include <stdexcept>

namespace vorn {

// The filter runs first because filtering by a text leaves the engine's order; a sort applied
// before it would be lost.
DistributionReader::DistributionReader(ValueCountsColumnPtr data,
    std::optional<DistributionReaderFilterValue> filterValue, std::optional<DistributionReaderSortValue> sortValue)
{
    reset(std::move(data));
    if (filterValue)
        filter(std::move(filterValue));
    if (sortValue)
        sort(*sortValue);
}

void DistributionReader::reset(ValueCountsColumnPtr data)
{
    // Checked before any member changes, so a null argument leaves the reader with its former
    // data.
    if (!data)
        throw std::invalid_argument("DistributionReader needs value counts");
    m_data = std::move(data);
    m_name = m_data->name();
    m_type = m_data->type();
    m_count = m_data->nRows();
    // The mapping starts as the identity and is one entry longer than the data: 3 rows give 0, 1,
    // 2, 3 with m_count 3.
    m_indices.resize(size_t(m_count) + 1);
    std::iota(m_indices.begin(), m_indices.end(), 0);
}

void DistributionReader::updateData(ValueCountsColumnPtr data)
{
    reset(std::move(data));
    // filter takes its argument by value, so the member is copied before being assigned back to
    // itself.
    if (m_filterValue)
        filter(m_filterValue);
    if (m_sortValue)
        sort(*m_sortValue);
}

void DistributionReader::filter(const std::string& text)
{
    // An empty text clears the filter, which also brings the sort in force back.
    if (text.empty())
        filter(std::optional<DistributionReaderFilterValue>());
    else
        filter(DistributionReaderFilterValue{text});
}

void DistributionReader::filter(std::optional<DistributionReaderFilterValue> filterValue)
{
    m_filterValue = std::move(filterValue);
    m_count = m_data->Filter(m_indices, m_filterValue ? m_filterValue->filter : std::string());
    // Clearing the filter brings every row back in the engine's order, so
    // the sort in force is applied again; a filter keeps the engine's order.
    if (!m_filterValue && m_sortValue)
        m_data->Sort(m_indices, m_count, m_sortValue->sortByValues, m_sortValue->sortDesc);
    changed.emit();
}

void DistributionReader::sort(bool sortByValues, bool sortDesc) { sort(DistributionReaderSortValue{sortByValues, sortDesc}); }

void DistributionReader::sort(DistributionReaderSortValue sortValue)
{
    m_sortValue = sortValue;
    m_data->Sort(m_indices, m_count, sortValue.sortByValues, sortValue.sortDesc);
    changed.emit();
}

std::string DistributionReader::getFilterText() const { return m_filterValue ? m_filterValue->filter : std::string(); }

std::optional<SortDescriptor> DistributionReader::getSortDescriptor(const std::string& valueColumnName,
    const std::string& countColumnName) const
{
    // While a filter is set there is no descriptor, even if the rows were sorted afterwards.
    // Otherwise sort(false, true) yields countColumnName with false, as the descriptor takes the
    // opposite of sortDesc.
    if (m_filterValue || !m_sortValue)
        return std::nullopt;
    return SortDescriptor{m_sortValue->sortByValues ? valueColumnName : countColumnName, !m_sortValue->sortDesc};
}

std::pair<bool, OptionalDatabaseValue> DistributionReader::getValueAt(int64_t row) const
{
    // The limit is m_count, not the size of m_indices, whose entries past it are not in view.
    if (row < 0 || row >= m_count)
        return {false, std::nullopt};
    return m_data->getValueAt(m_indices[size_t(row)]);
}

std::pair<bool, int64_t> DistributionReader::getCountAt(int64_t row) const
{
    if (row < 0 || row >= m_count)
        return {false, 0};
    return m_data->getCountAt(m_indices[size_t(row)]);
}

std::vector<OptionalDatabaseValue> DistributionReader::getValuesAt(const std::set<int64_t>& rows) const
{
    std::vector<OptionalDatabaseValue> values;
    // Rows out of view are skipped, so the result can be shorter than the set; it follows the
    // set's ascending order.
    for (int64_t row : rows) {
        auto [read, value] = getValueAt(row);
        if (read)
            values.push_back(std::move(value));
    }
    return values;
}

std::vector<int64_t> DistributionReader::getCountsAt(const std::set<int64_t>& rows) const
{
    std::vector<int64_t> counts;
    for (int64_t row : rows) {
        const auto [read, count] = getCountAt(row);
        if (read)
            counts.push_back(count);
    }
    return counts;
}

} // namespace vorn
