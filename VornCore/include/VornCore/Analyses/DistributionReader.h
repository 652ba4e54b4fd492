#pragma once
// A filterable, sortable view over one ValueCountsColumn for the value
// tables, distribution charts, profile and assistant tools: it keeps a
// permutation of the result's rows (allocated once per data, reused by every
// filter and sort, which the engine writes in place) and reads the value and
// count of a visible row on demand — nothing is copied out per call.
//
// Confined to its owner's thread (the main thread); `changed` fires once
// after each filter and each sort, when indices and count are updated.

#include "VornCore/Preview/ValueCountsColumn.h"
#include "VornCore/Foundation/Signal.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

struct DistributionReaderFilterValue {
    std::string filter;
    friend bool operator==(const DistributionReaderFilterValue&, const DistributionReaderFilterValue&) = default;
};

struct DistributionReaderSortValue {
    bool sortByValues = false;
    bool sortDesc = false;
    friend bool operator==(const DistributionReaderSortValue&, const DistributionReaderSortValue&) = default;
};

// A table column's sort, as a table view takes it.
struct SortDescriptor {
    std::string key;
    bool ascending = true;
    friend bool operator==(const SortDescriptor&, const SortDescriptor&) = default;
};

class DistributionReader {
public:
    explicit DistributionReader(ValueCountsColumnPtr data, std::optional<DistributionReaderFilterValue> filterValue = {},
        std::optional<DistributionReaderSortValue> sortValue = {});

    // New counts of the same column; the filter and sort in force are
    // applied to them (no notification when there is neither).
    void updateData(ValueCountsColumnPtr data);

    // The empty text clears the filter.
    void filter(const std::string& text);
    void filter(std::optional<DistributionReaderFilterValue> filterValue);
    void sort(bool sortByValues, bool sortDesc);
    void sort(DistributionReaderSortValue sortValue);

    [[nodiscard]] std::string getFilterText() const;
    // The sort in force for a table with those column keys; nothing while a
    // filter is in force or before any sort.
    [[nodiscard]] std::optional<SortDescriptor> getSortDescriptor(const std::string& valueColumnName,
        const std::string& countColumnName) const;

    // Visible row `row`: (false, …) at or beyond count().
    [[nodiscard]] std::pair<bool, OptionalDatabaseValue> getValueAt(int64_t row) const;
    [[nodiscard]] std::pair<bool, int64_t> getCountAt(int64_t row) const;
    // One entry per visible row of the set that reads, in ascending order.
    [[nodiscard]] std::vector<OptionalDatabaseValue> getValuesAt(const std::set<int64_t>& rows) const;
    [[nodiscard]] std::vector<int64_t> getCountsAt(const std::set<int64_t>& rows) const;

    [[nodiscard]] const ValueCountsColumnPtr& data() const noexcept { return m_data; }
    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] const CastableType& type() const noexcept { return m_type; }
    [[nodiscard]] int64_t count() const noexcept { return m_count; }
    // All rows of the data, whatever the filter.
    [[nodiscard]] int64_t maxCount() const noexcept { return m_data->nRows(); }
    // Entries [0, count()) are the visible rows' data rows; the buffer holds
    // nRows + 1 entries.
    [[nodiscard]] const std::vector<int64_t>& indices() const noexcept { return m_indices; }

    Signal<> changed;

private:
    void reset(ValueCountsColumnPtr data);

    ValueCountsColumnPtr m_data;
    std::vector<int64_t> m_indices;
    std::string m_name;
    CastableType m_type = CastableType::String();
    int64_t m_count = 0;
    std::optional<DistributionReaderFilterValue> m_filterValue;
    std::optional<DistributionReaderSortValue> m_sortValue;
};

} // namespace vorn
