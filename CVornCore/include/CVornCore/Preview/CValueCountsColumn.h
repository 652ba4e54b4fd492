#pragma once
// The value counts of one column, kept in the engine: every distinct value
// (NULL included) with the number of rows holding it, read one entry at a
// time, filtered and sorted over a caller's index buffer without copying
// the counts out.
//
// Rows are in the result's natural order: for the value counts of a column,
// the most frequent value first (ties by value, NULL last; which of several
// values with the same count make the cut at a limit is DuckDB's choice);
// for time buckets, the buckets in time order, NULL last.
//
// A value sharing its immutable rows between copies: copying is cheap, the
// rows are freed with the last copy, and every operation may be called from
// any thread (Filter and Sort write only the caller's buffer).

#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Preview/CMaterializedColumn.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace cvorn {

class ResultChunks;

class CValueCountsColumn {
public:
    // Over rows read by the engine: column 0 the values, 1 the counts
    // (BIGINT), 2 the rank of the value in ascending value order, NULL last
    // (BIGINT), each with its text twin. Rows beyond `limit` (read to learn
    // that there were more) are left out. `withColumns` also copies the
    // values and counts into `values` and `counts`.
    CValueCountsColumn(std::string columnName, std::shared_ptr<const ResultChunks> rows, uint64_t limit,
        bool withColumns);

    std::string columnName;
    CCastableType type;
    // Rows of this result (distinct values or buckets).
    size_t nRows = 0;
    // True when the request's limit left distinct values out.
    bool truncated = false;
    // The values and counts copied out, one row per entry, for the time
    // buckets; null for the value counts of a column, whose rows stay here.
    std::shared_ptr<CMaterializedColumn> values;
    std::shared_ptr<CMaterializedColumn> counts;

    // A process-wide identifier of this result (copies share it).
    [[nodiscard]] int64_t GetId() const noexcept;

    // The value of data row `row`: false for a row outside the result, else
    // true with `out` set (a NULL value for NULL).
    [[nodiscard]] bool GetValueAt(uint64_t row, CAnyDBValue& out) const;
    // The count of data row `row`: false for a row outside the result.
    [[nodiscard]] bool GetCountAt(uint64_t row, int64_t& out) const;

    // Writes into indices[0…n) the rows whose value's text (DuckDB's text,
    // "NULL" for NULL) contains `filter`, compared without case as Unicode
    // folds it (Cyrillic and Greek letters as well as ASCII), in natural
    // order, and returns n. The empty text matches every
    // row. `indices` must hold at least nRows entries; a shorter buffer is
    // left untouched and gives 0.
    [[nodiscard]] int64_t Filter(const std::string& filter, std::span<int64_t> indices) const;
    // The row whose value's text (DuckDB's text) is `text` exactly, NULL
    // never; -1 when there is none. It reads the texts Filter reads, and of
    // the values only those whose folded text is `text`'s (the value itself
    // and those that differ from it in case alone): a lookup of the value
    // typed in full that costs no walk through every value containing it.
    [[nodiscard]] int64_t FindText(const std::string& text) const;
    // The row of the NULL value, -1 when the result holds none. It reads the
    // texts Filter reads (nothing more once a search has).
    [[nodiscard]] int64_t NullRow() const;
    // How many values GetValueAt has read out of this result, all copies
    // together: what a search or a list has cost in values turned into
    // engine values.
    [[nodiscard]] uint64_t ValuesRead() const noexcept;

    // Reorders indices[0…count) (rows of this result) by value (ascending
    // value order, NULL last; descending reverses it) or by count (ties by
    // value, ascending). Entries outside the result, or a count beyond the
    // buffer, leave the buffer untouched.
    void Sort(bool sortByValues, bool sortDesc, std::span<int64_t> indices, int64_t count) const;

private:
    struct Data;
    std::shared_ptr<const Data> m_data;
};

} // namespace cvorn
