#pragma once
// The value counts of one column, held in the engine: the handle reads one
// entry at a time and lets the engine filter and sort a caller's index
// buffer. Shared by its readers (std::shared_ptr); only read after creation,
// so it may be read from any thread.

#include "VornCore/Preview/PreviewResultsFwd.h"
#include "VornCore/Types/CastableType.h"
#include "VornCore/Values/AnyDatabaseValue.h"

#include "CVornCore/Preview/CValueCountsColumn.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class ValueCountsColumn {
public:
    // Keeps `record` (sharing the engine's result) for its whole life.
    explicit ValueCountsColumn(std::shared_ptr<const cvorn::CValueCountsColumn> record);

    [[nodiscard]] int64_t id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] const CastableType& type() const noexcept { return m_type; }
    // Rows of this result (distinct values).
    [[nodiscard]] int64_t nRows() const noexcept { return m_nRows; }
    // True when the request's limit left distinct values out.
    [[nodiscard]] bool isTruncated() const noexcept { return m_record->truncated; }

    // Data row `row` (no permutation): (false, nothing) outside the result,
    // (true, nothing) for NULL.
    [[nodiscard]] std::pair<bool, OptionalDatabaseValue> getValueAt(int64_t row) const;
    [[nodiscard]] std::pair<bool, int64_t> getCountAt(int64_t row) const;

    // The engine's filter over `indices` (rewritten in place; it must hold
    // nRows() entries): the number of matching rows.
    int64_t Filter(std::vector<int64_t>& indices, const std::string& filter) const;
    // The data row of the value whose text is `text` exactly (never the
    // NULL), -1 when there is none; the engine's lookup, which reads no
    // value but the few that fold alike.
    [[nodiscard]] int64_t findText(const std::string& text) const;
    // The data row of the NULL value, -1 when there is none.
    [[nodiscard]] int64_t nullRow() const;
    // How many values getValueAt has read out of the engine's result.
    [[nodiscard]] uint64_t valuesRead() const noexcept;
    // The engine's sort of the first `count` entries of `indices`.
    void Sort(std::vector<int64_t>& indices, int64_t count, bool sortByValues, bool sortDesc) const;

    // "ValueCountsColumn:\nID: …\nName: …\nType: …\nnRows: …\n".
    [[nodiscard]] std::string description() const;

private:
    std::shared_ptr<const cvorn::CValueCountsColumn> m_record;
    int64_t m_id = 0;
    std::string m_name;
    CastableType m_type = CastableType::String();
    int64_t m_nRows = 0;
};

} // namespace vorn
