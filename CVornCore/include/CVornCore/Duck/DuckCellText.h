#pragma once
// The text of one cell of a result, made from its typed value only when the
// cell is shown: what DuckDB's CAST(… AS VARCHAR) gives for it on the
// database that produced the rows. Results keep their typed columns alone,
// so no query asks DuckDB for a text copy of every cell.
//
// DuckDB formats most values without a session (Value::ToString); the one
// exception is TIMESTAMP WITH TIME ZONE, which a query writes in the
// session's time zone: DuckCellText does the same with the time zone it is
// given (the session's "TimeZone" setting), also inside lists, structs and
// maps.
//
// Immutable once made; text() may be called from any thread at once.

#include <duckdb.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace cvorn {

class DuckCellText {
public:
    // `timeZone` is an IANA or ICU zone name ("Europe/Berlin"); one that ICU
    // does not know counts as UTC, as it does for DuckDB.
    explicit DuckCellText(const std::string& timeZone = "UTC");
    ~DuckCellText();
    DuckCellText(DuckCellText&&) noexcept;
    DuckCellText& operator=(DuckCellText&&) noexcept;

    // The text of row `row` of `vector` (of type `type`); nothing for NULL.
    // The row must lie inside the vector.
    [[nodiscard]] std::optional<std::string> text(duckdb_vector vector, duckdb_logical_type type, uint64_t row) const;

    // The time zone texts are written in.
    [[nodiscard]] const std::string& timeZone() const noexcept { return m_timeZoneName; }

private:
    struct Zone;
    std::string m_timeZoneName;
    std::unique_ptr<const Zone> m_zone;
};

// True when `type` is, or holds, a TIMESTAMP WITH TIME ZONE: only then does
// a text depend on the session's time zone.
[[nodiscard]] bool dependsOnTimeZone(duckdb_logical_type type);

} // namespace cvorn
