#include "CVornCore/Preview/CValueCountsColumn.h"

#include "Preview/ResultChunks.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

int64_t nextResultId();

namespace {

constexpr uint64_t valueColumn = 0;
constexpr uint64_t countColumn = 1;
constexpr uint64_t rankColumn = 2;

int64_t bigIntAt(const ResultChunks& rows, uint64_t column, uint64_t row)
{
    const CAnyDBValue value = rows.value(column, row);
    return value.isNull() ? 0 : value.getBigInt();
}

// The text case-folded as Unicode defines it, so that "Моск" finds
// "москва" as "Par" finds "paris" (a byte-wise fold knows only ASCII).
std::string folded(std::string_view text)
{
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size()))).foldCase().toUTF8String(out);
    return out;
}

} // namespace

// The rows stay in DuckDB's chunks; the counts and the value ranks are
// copied once, so sorting never goes back to the chunks.
struct CValueCountsColumn::Data {
    int64_t id = 0;
    std::shared_ptr<const ResultChunks> rows;
    std::vector<int64_t> counts;
    std::vector<int64_t> ranks;
    // The values as the filter reads them (NULL as "NULL"), case-folded, one after the
    // other in one buffer: read from the chunks by the first filter, so a
    // search typed key by key reads them once, and a column nobody searches
    // costs nothing. The NULL's row is learnt on the way.
    mutable std::once_flag textsRead;
    mutable std::string texts;
    mutable std::vector<size_t> textEnds;
    mutable int64_t nullRow = -1;
    mutable std::atomic<uint64_t> valuesRead = 0;

    // The folded texts, read once.
    void readTexts(size_t nRows) const;
    [[nodiscard]] std::string_view textAt(size_t row) const
    {
        const size_t begin = row == 0 ? 0 : textEnds[row - 1];
        return std::string_view(texts).substr(begin, textEnds[row] - begin);
    }
};

void CValueCountsColumn::Data::readTexts(size_t nRows) const
{
    std::call_once(textsRead, [&] {
        textEnds.reserve(nRows);
        for (uint64_t row = 0; row < nRows; ++row) {
            const std::optional<std::string> text = rows->text(valueColumn, row);
            if (!text && nullRow < 0)
                nullRow = int64_t(row);
            texts += folded(text.value_or("NULL"));
            textEnds.push_back(texts.size());
        }
    });
}

CValueCountsColumn::CValueCountsColumn(std::string name, std::shared_ptr<const ResultChunks> rows, uint64_t limit,
    bool withColumns)
    : columnName(std::move(name))
{
    auto data = std::make_shared<Data>();
    data->id = nextResultId();
    truncated = rows->rowCount() > limit;
    nRows = truncated ? limit : rows->rowCount();
    type = rows->castableTypes().empty() ? CCastableType() : rows->castableTypes()[valueColumn];
    data->counts.reserve(nRows);
    data->ranks.reserve(nRows);
    for (uint64_t row = 0; row < nRows; ++row) {
        data->counts.push_back(bigIntAt(*rows, countColumn, row));
        data->ranks.push_back(bigIntAt(*rows, rankColumn, row));
    }
    if (withColumns) {
        values = std::make_shared<CMaterializedColumn>();
        counts = std::make_shared<CMaterializedColumn>();
        values->id = data->id;
        values->name = columnName;
        values->type = type;
        counts->id = data->id;
        counts->name = "count";
        counts->type = CCastableType(CCastableTypeId::BIGINT);
        for (uint64_t row = 0; row < nRows; ++row) {
            values->cells.push_back(rows->value(valueColumn, row));
            counts->cells.push_back(CAnyDBValue(data->counts[row]));
        }
    }
    data->rows = std::move(rows);
    m_data = std::move(data);
}

int64_t CValueCountsColumn::GetId() const noexcept { return m_data->id; }

bool CValueCountsColumn::GetValueAt(uint64_t row, CAnyDBValue& out) const
{
    if (row >= nRows)
        return false;
    m_data->valuesRead.fetch_add(1, std::memory_order_relaxed);
    out = m_data->rows->value(valueColumn, row);
    return true;
}

bool CValueCountsColumn::GetCountAt(uint64_t row, int64_t& out) const
{
    if (row >= nRows)
        return false;
    out = m_data->counts[row];
    return true;
}

int64_t CValueCountsColumn::Filter(const std::string& filter, std::span<int64_t> indices) const
{
    if (indices.size() < nRows)
        return 0;
    int64_t matched = 0;
    if (filter.empty()) {
        for (uint64_t row = 0; row < nRows; ++row)
            indices[size_t(matched++)] = int64_t(row);
        return matched;
    }
    const Data& data = *m_data;
    data.readTexts(nRows);
    const std::string part = folded(filter);
    for (uint64_t row = 0; row < nRows; ++row)
        if (data.textAt(row).find(part) != std::string_view::npos)
            indices[size_t(matched++)] = int64_t(row);
    return matched;
}

int64_t CValueCountsColumn::FindText(const std::string& text) const
{
    const Data& data = *m_data;
    data.readTexts(nRows);
    // Equal texts fold alike: only the rows whose folded text is the
    // wanted one are read from the chunks to be compared as they are.
    const std::string wanted = folded(text);
    for (uint64_t row = 0; row < nRows; ++row) {
        if (int64_t(row) == data.nullRow || data.textAt(row) != wanted)
            continue;
        if (data.rows->text(valueColumn, row) == text)
            return int64_t(row);
    }
    return -1;
}

int64_t CValueCountsColumn::NullRow() const
{
    m_data->readTexts(nRows);
    return m_data->nullRow;
}

uint64_t CValueCountsColumn::ValuesRead() const noexcept { return m_data->valuesRead.load(std::memory_order_relaxed); }

void CValueCountsColumn::Sort(bool sortByValues, bool sortDesc, std::span<int64_t> indices, int64_t count) const
{
    if (count < 0 || size_t(count) > indices.size())
        return;
    const std::span<int64_t> visible = indices.first(size_t(count));
    if (std::any_of(visible.begin(), visible.end(), [&](int64_t row) { return row < 0 || uint64_t(row) >= nRows; }))
        return;
    const std::vector<int64_t>& ranks = m_data->ranks;
    const std::vector<int64_t>& counts = m_data->counts;
    if (sortByValues) {
        std::sort(visible.begin(), visible.end(), [&](int64_t a, int64_t b) {
            return sortDesc ? ranks[size_t(a)] > ranks[size_t(b)] : ranks[size_t(a)] < ranks[size_t(b)];
        });
    } else {
        std::sort(visible.begin(), visible.end(), [&](int64_t a, int64_t b) {
            const int64_t countA = counts[size_t(a)];
            const int64_t countB = counts[size_t(b)];
            if (countA != countB)
                return sortDesc ? countA > countB : countA < countB;
            return ranks[size_t(a)] < ranks[size_t(b)];
        });
    }
}

} // namespace cvorn
