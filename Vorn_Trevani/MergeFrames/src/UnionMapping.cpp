/*
 * Edits the column pairs of a union, where a row takes a column from side 1, side 2 or both.
 * chooseColumn moves columns between rows without losing one: a displaced column gets a row of its
 * own, and a column taken from another row leaves that row. It returns the ids of the rows
 * involved so that the caller can refresh their types, and an empty list when nothing changed.
 */
#include "VornTrevani/MergeFrames/UnionMapping.h"

#include <algorithm>

namespace vorn::unionMapping {

namespace {

std::optional<std::string>& sideOf(UnionColumnMatchSuggestion& row, int side)
{
    return side == 1 ? row.column1 : row.column2;
}

// An index stays usable after rows are appended, while an iterator may not. The result is -1 for
// an unknown id.
long indexOf(const Rows& rows, const Uuid& id)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const UnionColumnMatchSuggestion& r) { return r.id() == id; });
    return found == rows.end() ? -1 : long(found - rows.begin());
}

} // namespace

void order(Rows& rows, const std::optional<std::vector<std::string>>& names)
{
    if (!names)
        return;
    // Rows without a first column and rows whose first column is not in names both rank as
    // names->size(). They go last, and the stable sort keeps their order among themselves.
    const auto rank = [&](const UnionColumnMatchSuggestion& row) {
        if (!row.column1)
            return names->size();
        return size_t(std::find(names->begin(), names->end(), *row.column1) - names->begin());
    };
    std::stable_sort(rows.begin(), rows.end(),
        [&](const UnionColumnMatchSuggestion& a, const UnionColumnMatchSuggestion& b) { return rank(a) < rank(b); });
}

// With rows (a, x) and (b, y), choosing b on side 1 of the first gives (b, x) and (none, y), and
// appends (a, none).
std::vector<Uuid> chooseColumn(Rows& rows, const Uuid& rowId, int side, const std::optional<std::string>& column)
{
    const int other = side == 1 ? 2 : 1;
    long r = indexOf(rows, rowId);
    if (r < 0 || sideOf(rows[size_t(r)], side) == column)
        return {};
    std::vector<Uuid> touched;
    if (!column) {
        UnionColumnMatchSuggestion& row = rows[size_t(r)];
        if (!sideOf(row, other))
            return {}; // a row never loses both columns
        UnionColumnMatchSuggestion moved(std::nullopt, std::nullopt, row.finalType);
        sideOf(moved, side) = sideOf(row, side);
        sideOf(row, side).reset();
        touched = {row.id(), moved.id()};
        rows.push_back(std::move(moved));
        return touched;
    }
    // Looked up before the row is changed, since afterwards the row itself would match.
    const auto holder = std::find_if(rows.begin(), rows.end(),
        [&](UnionColumnMatchSuggestion& row) { return sideOf(row, side) == column; });
    // Keeps the id because the push_back below can invalidate the iterator.
    const std::optional<Uuid> holderId = holder == rows.end() ? std::nullopt : std::optional<Uuid>(holder->id());
    // The column the row gives up comes back as a row of its own.
    if (const std::optional<std::string> previous = sideOf(rows[size_t(r)], side)) {
        UnionColumnMatchSuggestion moved(std::nullopt, std::nullopt, rows[size_t(r)].finalType);
        sideOf(moved, side) = previous;
        touched.push_back(moved.id());
        rows.push_back(std::move(moved));
    }
    sideOf(rows[size_t(r)], side) = column;
    touched.push_back(rowId);
    // A holder with nothing on its other side would end up with no column at all, so it is
    // removed. Its id is reported all the same.
    if (holderId) {
        const long t = indexOf(rows, *holderId);
        if (!sideOf(rows[size_t(t)], other))
            rows.erase(rows.begin() + t);
        else
            sideOf(rows[size_t(t)], side).reset();
        touched.push_back(*holderId);
    }
    return touched;
}

bool hasMatchedRow(const Rows& rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const UnionColumnMatchSuggestion& row) { return !row.containsNulls(); });
}

QString cellText(const std::optional<std::string>& column)
{
    return column ? QString::fromStdString(*column) : QStringLiteral("NULL");
}

} // namespace vorn::unionMapping
