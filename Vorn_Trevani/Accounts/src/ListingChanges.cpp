#include "ListingChanges.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace vorn::listingchanges {

namespace {

constexpr qint64 largest = std::numeric_limits<qint64>::max();

// For each new row, the first old row of the same encoding not matched yet;
// -1 for none.
std::vector<qint64> matches(const std::vector<StoredRow>& stored, const std::vector<std::string>& listing)
{
    // Old rows of one encoding chained in order, the map holding the first.
    std::unordered_map<std::string_view, qint64> first;
    first.reserve(stored.size());
    std::vector<qint64> next(stored.size(), -1);
    for (qint64 j = qint64(stored.size()) - 1; j >= 0; --j) {
        auto [at, inserted] = first.try_emplace(stored[size_t(j)].row, j);
        if (!inserted) {
            next[size_t(j)] = at->second;
            at->second = j;
        }
    }
    std::vector<qint64> matched(listing.size(), -1);
    for (size_t i = 0; i < listing.size(); ++i) {
        const auto at = first.find(listing[i]);
        if (at == first.end() || at->second < 0)
            continue;
        matched[i] = at->second;
        at->second = next[size_t(at->second)];
    }
    return matched;
}

// Which new rows keep their old row: the longest run of matched rows whose
// old positions rise (patience sorting).
std::vector<bool> kept(const std::vector<qint64>& matched)
{
    std::vector<size_t> tails; // new row ending the best run of each length
    std::vector<qint64> before(matched.size(), -1);
    for (size_t i = 0; i < matched.size(); ++i) {
        if (matched[i] < 0)
            continue;
        const auto at = std::lower_bound(
            tails.begin(), tails.end(), matched[i], [&](size_t tail, qint64 old) { return matched[tail] < old; });
        if (at != tails.begin())
            before[i] = qint64(*(at - 1));
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> keep(matched.size(), false);
    for (qint64 i = tails.empty() ? -1 : qint64(tails.back()); i >= 0; i = before[size_t(i)])
        keep[size_t(i)] = true;
    return keep;
}

} // namespace

std::optional<std::pair<qint64, qint64>> rewriteNumbers(qint64 highest, size_t count)
{
    const qint64 base = std::max<qint64>(highest, 0);
    const auto room = [&](qint64 before, qint64 step) {
        return base <= largest - before && qint64(count) <= (largest - base - before) / step;
    };
    if (room(headroom, spacing))
        return std::pair(base + headroom, spacing);
    if (room(1, 1))
        return std::pair(base + 1, qint64(1));
    return std::nullopt;
}

Plan plan(const std::vector<StoredRow>& stored, const std::vector<std::string>& listing, qint64 highest,
    const OthersBetween& othersBetween)
{
    Plan changes;
    const std::vector<qint64> matched = matches(stored, listing);
    const std::vector<bool> keep = kept(matched);
    const size_t keptCount = size_t(std::count(keep.begin(), keep.end(), true));
    // Mostly new rows: writing the listing whole costs no more, and leaves
    // room for the next refresh's insertions.
    if (keptCount * 2 < listing.size()) {
        changes.rewrite = true;
        return changes;
    }
    size_t oldAt = 0;
    std::vector<size_t> placed;
    // Fills the gap before old row `until` (stored.size(): the end) with the
    // new rows in `placed`, from the old rows since `oldAt`; false when it
    // cannot be filled in order.
    const auto fill = [&](size_t until) {
        const bool atEnd = until == stored.size();
        const size_t freed = until - oldAt;
        // The freed rows' numbers in order, as far as they go; the rest
        // spread evenly: between the kept rows around the gap, before the
        // first kept row, or after the account's last row.
        size_t reused = std::min(freed, placed.size());
        if (placed.size() > freed && !atEnd)
            reused = 0;
        for (size_t k = 0; k < reused; ++k)
            changes.updates.push_back({stored[oldAt + k].rowNumber, placed[k]});
        for (size_t k = reused; k < freed; ++k)
            changes.deletes.push_back(stored[oldAt + k].rowNumber);
        const size_t rest = placed.size() - reused;
        if (rest == 0)
            return true;
        qint64 low = 0;
        qint64 high = 0;
        const auto room = qint64(std::min<quint64>(quint64(rest + 1), quint64(largest / spacing)) * spacing);
        if (atEnd) {
            low = reused > 0 ? stored[oldAt + reused - 1].rowNumber : oldAt > 0 ? stored[oldAt - 1].rowNumber : highest;
            if (low > largest - room)
                return false;
            high = low + room;
        } else {
            high = stored[until].rowNumber;
            // Before the first kept row: down to 0 at most (row numbers stay positive).
            low = oldAt > 0 ? stored[oldAt - 1].rowNumber : (high > room ? high - room : 0);
        }
        if (high <= low)
            return false;
        const quint64 width = quint64(high) - quint64(low);
        // Rows of other accounts in the way would mix the accounts' ranges.
        if (width - 1 < quint64(rest) || othersBetween(low, high))
            return false;
        const quint64 step = width / quint64(rest + 1);
        for (size_t k = 0; k < rest; ++k)
            changes.inserts.push_back({qint64(quint64(low) + step * quint64(k + 1)), placed[reused + k]});
        return true;
    };
    for (size_t i = 0; i < listing.size(); ++i) {
        if (!keep[i]) {
            placed.push_back(i);
            continue;
        }
        const auto at = size_t(matched[i]);
        if (!fill(at)) {
            changes = {};
            changes.rewrite = true;
            return changes;
        }
        oldAt = at + 1;
        placed.clear();
    }
    if (!fill(stored.size())) {
        changes = {};
        changes.rewrite = true;
    }
    return changes;
}

} // namespace vorn::listingchanges
