#pragma once
// How far one listing of a folder is followed. A service whose pages never
// end (a misbehaving server, a continuation token that comes back, a prefix
// of millions of keys) would otherwise be followed for ever while the folder
// waits: a listing stops after so many entries, so many pages or so much
// time, whichever comes first, and says which.
//
// What stops at a bound is a cut listing: what it holds is shown, nothing
// past it is taken for deleted, and an operation that needs the whole
// listing (a folder's rename, move or delete) refuses to start on it.
//
// One follower per listing, on the listing's thread.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace vorn::fp {

struct ListingBounds {
    size_t maximumEntries = 100'000;
    // Full pages hold 1000 entries; a service that sends a few a page is cut
    // after this many pages.
    size_t maximumPages = 1'000;
    std::chrono::milliseconds maximumTime = std::chrono::minutes(2);

    // The bounds of a listing cut after `entries` entries (pages: one for
    // every hundred entries, at least ten).
    [[nodiscard]] static ListingBounds ofEntries(size_t entries);
};

class ListingFollower {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit ListingFollower(ListingBounds bounds = {}, Clock clock = {});

    // After a page of `entries` entries whose next token is `nextToken`
    // (empty on the last page): whether to ask for the next page. False at
    // the end, or at a bound (then cut() says which).
    [[nodiscard]] bool follow(size_t entries, const std::string& nextToken);
    // Why the listing was cut ("after 100000 entries", …); none while it was not.
    [[nodiscard]] const std::optional<std::string>& cut() const noexcept { return m_cut; }
    [[nodiscard]] size_t entries() const noexcept { return m_entries; }

private:
    ListingBounds m_bounds;
    Clock m_clock;
    std::chrono::steady_clock::time_point m_started;
    size_t m_entries = 0;
    size_t m_pages = 0;
    std::string m_lastToken;
    std::optional<std::string> m_cut;
};

} // namespace vorn::fp
