/*
 * Gives read access to a shared engine result that holds values with their counts. Id, name, type
 * and row count are read once at construction, while lookups, filtering, sorting and text search
 * go to the record on each call.
 */
#include "VornCore/Preview/ValueCountsColumn.h"

#include "Values/CAnyDBValueConversion.h"

#include "Support/Utf8.h"

#include <span>
#include <stdexcept>

namespace vorn {

// The other methods dereference m_record untested and rely on this check.
ValueCountsColumn::ValueCountsColumn(std::shared_ptr<const cvorn::CValueCountsColumn> record)
    : m_record(std::move(record))
{
    if (!m_record)
        throw std::invalid_argument("ValueCountsColumn needs an engine result");
    m_id = m_record->GetId();
    m_name = detail::validUtf8(m_record->columnName);
    m_type = CastableType(m_record->type);
    m_nRows = int64_t(m_record->nRows);
}

std::pair<bool, OptionalDatabaseValue> ValueCountsColumn::getValueAt(int64_t row) const
{
    cvorn::CAnyDBValue value;
    // The sign is tested before the cast, since -1 would turn into the largest uint64_t; the upper
    // bound is left to the engine.
    if (row < 0 || !m_record->GetValueAt(uint64_t(row), value))
        return {false, std::nullopt};
    return {true, fromCAnyDBValue(value)};
}

std::pair<bool, int64_t> ValueCountsColumn::getCountAt(int64_t row) const
{
    int64_t count = 0;
    const bool read = row >= 0 && m_record->GetCountAt(uint64_t(row), count);
    return {read, count};
}

// The engine sees the vector as a span and cannot grow it, so the caller must size indices
// beforehand.
int64_t ValueCountsColumn::Filter(std::vector<int64_t>& indices, const std::string& filter) const
{
    return m_record->Filter(filter, std::span<int64_t>(indices));
}

int64_t ValueCountsColumn::findText(const std::string& text) const { return m_record->FindText(text); }

int64_t ValueCountsColumn::nullRow() const { return m_record->NullRow(); }

uint64_t ValueCountsColumn::valuesRead() const noexcept { return m_record->ValuesRead(); }

void ValueCountsColumn::Sort(std::vector<int64_t>& indices, int64_t count, bool sortByValues, bool sortDesc) const
{
    m_record->Sort(sortByValues, sortDesc, std::span<int64_t>(indices), count);
}

std::string ValueCountsColumn::description() const
{
    return "ValueCountsColumn:\nID: " + std::to_string(m_id) + "\nName: " + m_name + "\nType: " + m_type.description()
        + "\nnRows: " + std::to_string(m_nRows) + "\n";
}

} // namespace vorn
