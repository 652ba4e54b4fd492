/*
 * Remembers CSV layouts by path and content fingerprint, newest store first, with one mutex held
 * through every method.
 */
#include "CVornCore/Sql/CsvLayoutCache.h"

#include <algorithm>

namespace cvorn {

std::optional<CsvLayout> CsvLayoutCache::find(const std::string& path, uint64_t fingerprint) const
{
    const std::lock_guard lock(m_mutex);
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry& e) { return e.fingerprint == fingerprint && e.path == path; });
    if (entry == m_entries.end())
        return std::nullopt;
    // Copied out under the lock, so a later eviction cannot touch the caller's layout.
    return entry->layout;
}

void CsvLayoutCache::store(const std::string& path, uint64_t fingerprint, CsvLayout layout)
{
    const std::lock_guard lock(m_mutex);
    // Storing the same key again replaces its entry and moves it to the front.
    m_entries.remove_if([&](const Entry& e) { return e.fingerprint == fingerprint && e.path == path; });
    m_entries.push_front(Entry{path, fingerprint, std::move(layout)});
    // Lookups do not reorder entries, so the longest-stored one goes, even if recently found.
    if (m_entries.size() > capacity)
        m_entries.pop_back();
}

void CsvLayoutCache::forget(const std::string& path)
{
    const std::lock_guard lock(m_mutex);
    // Drops the path's entries under every fingerprint.
    m_entries.remove_if([&](const Entry& e) { return e.path == path; });
}

void CsvLayoutCache::clear()
{
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace cvorn
