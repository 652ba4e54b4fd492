#pragma once
// Helpers shared by the parts of the frame query compiler (private to the engine).

#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Sql/SqlTokenizer.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn::sqlcompile {

// The values behind the $n placeholders of one compiled query, in order.
class ParameterList {
public:
    // Appends `value` and returns its placeholder ("$7").
    [[nodiscard]] std::string add(const CAnyDBValue& value)
    {
        m_values.push_back(value);
        return "$" + std::to_string(m_values.size());
    }
    [[nodiscard]] const std::vector<CAnyDBValue>& values() const noexcept { return m_values; }
    [[nodiscard]] size_t size() const noexcept { return m_values.size(); }
    // Takes back the values added after the first `size` (the placeholders
    // of a text that is not kept).
    void truncate(size_t size) { m_values.resize(std::min(size, m_values.size())); }
    // Binds placeholder `number` ("$7": 7, one added before) to `value`.
    void replace(size_t number, CAnyDBValue value) { m_values.at(number - 1) = std::move(value); }

private:
    std::vector<CAnyDBValue> m_values;
};

// Whether two names are one column to DuckDB, which compares names ignoring
// ASCII case.
[[nodiscard]] bool sameColumnName(std::string_view a, std::string_view b) noexcept;

// Hashing and equality of column names as sameColumnName compares them, for
// the lookups a long frame makes at every step (no lowered copy of a name).
struct ColumnNameHash {
    [[nodiscard]] size_t operator()(std::string_view name) const noexcept;
};
struct ColumnNameEqual {
    [[nodiscard]] bool operator()(std::string_view a, std::string_view b) const noexcept { return sameColumnName(a, b); }
};

// The position of `name` among `columns`: the exact name, else the one name
// equal to it ignoring ASCII case (as DuckDB would bind it).
[[nodiscard]] std::optional<size_t> findColumn(const std::vector<std::string>& columns, std::string_view name);

// The column of `columns` that `name` denotes; throws error.query.column_not_found.
[[nodiscard]] const std::string& requireColumn(const std::vector<std::string>& columns, std::string_view name);

// Throws error.query.duplicate_column when two of `columns` are one name to DuckDB.
void requireDistinctColumns(const std::vector<std::string>& columns);

// Throws error.query.duplicate_column naming `name` when one of `columns`
// other than `except` is the same name to DuckDB.
void requireNewName(const std::vector<std::string>& columns, std::string_view name, std::string_view except = {});

// Throws error.query.invalid_step when `name` is empty (DuckDB refuses an
// empty quoted name).
void requireNonEmptyName(std::string_view name, std::string_view what);

// `base`, or `base` followed by "_1", "_2", … : the first that is none of `taken`.
[[nodiscard]] std::string freshName(std::string_view base, const std::vector<std::string>& taken);

// quoteIdentifier of each name, joined by ", ".
[[nodiscard]] std::string quotedList(const std::vector<std::string>& names);

[[noreturn]] void invalidStep(std::string message);

// Whether the token before token `index` of `scan` (over `text`) is an
// operand (a value, a name, a closing parenthesis or bracket), which makes
// a "*" there a multiplication; a star after anything else (an opening
// parenthesis, a comma, a dot) reads every column. A word is an operand
// where `wordIsOperand` says so.
[[nodiscard]] bool operandBefore(const SqlScan& scan, std::string_view text, size_t index,
    const std::function<bool(std::string_view)>& wordIsOperand);

} // namespace cvorn::sqlcompile
