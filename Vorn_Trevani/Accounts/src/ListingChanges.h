#pragma once
// What a refresh of one account's cached tables must write so that its rows,
// read by row number, are exactly the new listing in its order: rows that
// stay keep their row numbers and are not touched, rows that changed are
// rewritten in place, and only the rows between are deleted or inserted.
//
// Rows are compared whole (each is one encoded text). The rows kept are the
// longest run of old rows that appear in the new listing in the same order;
// the new rows between two kept ones take the old rows' numbers between them
// first, else numbers spread evenly between the two; before the first kept
// row and after the last they go `spacing` apart. No number used may lie
// among another account's rows (each account keeps a range of its own,
// which readers walk): such a gap cannot be filled. When a gap cannot be
// filled, or most rows differ, the plan is a rewrite: every row of the
// account deleted and the listing inserted after the table's rows, with
// room between and around its numbers for later insertions.
//
// Pure; any thread.

#include <QtGlobal>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorn::listingchanges {

// Row numbers are this far apart when a listing is written whole, and its
// first row this far after the rows before it (room for insertions first
// and last that keeps the accounts' ranges apart).
inline constexpr qint64 spacing = 1024;
inline constexpr qint64 headroom = spacing * 1024;

struct StoredRow {
    qint64 rowNumber = 0;
    std::string_view row; // the row's encoding
};

struct Plan {
    bool rewrite = false;
    std::vector<qint64> deletes;
    // (row number, index of the new row)
    std::vector<std::pair<qint64, size_t>> updates;
    std::vector<std::pair<qint64, size_t>> inserts;
};

// Whether any row of another account has a number strictly between the two.
using OthersBetween = std::function<bool(qint64 low, qint64 high)>;

// `stored`: the account's rows by row number; `listing`: the new rows in
// order; `highest`: the table's highest row number (0 when empty). Not a
// rewrite: deletes, updates and inserts, applied in that order, leave the
// rows equal to `listing` by row number. A rewrite: nothing else is set.
[[nodiscard]] Plan plan(const std::vector<StoredRow>& stored, const std::vector<std::string>& listing,
    qint64 highest, const OthersBetween& othersBetween);

// The first row number and the step of a listing of `count` rows written
// whole after `highest`: `headroom` after it and `spacing` apart while the
// numbers last, one apart when only those fit; none when not even those fit.
[[nodiscard]] std::optional<std::pair<qint64, qint64>> rewriteNumbers(qint64 highest, size_t count);

} // namespace vorn::listingchanges
