/*
 * Decides after each listing page whether to ask for the next, within bounds on entries, pages and
 * time.
 */
#include "VornFileProvider/ListingBounds.h"

#include <algorithm>

namespace vorn::fp {

ListingBounds ListingBounds::ofEntries(size_t entries)
{
    ListingBounds bounds;
    bounds.maximumEntries = entries;
    // At least ten pages: 500 entries give max(10, 5) = 10, and 5000 give 50.
    bounds.maximumPages = std::max<size_t>(10, entries / 100);
    return bounds;
}

ListingFollower::ListingFollower(ListingBounds bounds, Clock clock)
    : m_bounds(bounds)
    , m_clock(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); }))
    , m_started(m_clock())
{
}

bool ListingFollower::follow(size_t entries, const std::string& nextToken)
{
    m_entries += entries;
    ++m_pages;
    // The last page is a regular end, even when it passes a bound; m_cut stays unset.
    if (nextToken.empty())
        return false;
    // Checked after counting, so a listing may overshoot by part of a page.
    if (m_entries >= m_bounds.maximumEntries)
        m_cut = "after " + std::to_string(m_entries) + " entries";
    else if (m_pages >= m_bounds.maximumPages)
        m_cut = "after " + std::to_string(m_pages) + " pages";
    else if (m_clock() - m_started >= m_bounds.maximumTime)
        m_cut = "after " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(m_bounds.maximumTime).count())
            + " seconds";
    else if (nextToken == m_lastToken)
        m_cut = "at a page the service sent twice";
    m_lastToken = nextToken;
    return !m_cut;
}

} // namespace vorn::fp
