/*
 * Stores menu entries in registration order and sorts them by rank only when a section is read.
 * Place and name together identify an entry, for replacing as for finding.
 */
#include "VornTrevani/Pages/PageMenuEntries.h"

#include <algorithm>
#include <utility>

namespace vorn {

PageMenuRegistry& PageMenuRegistry::application()
{
    static PageMenuRegistry registry;
    return registry;
}

void PageMenuRegistry::add(PageMenuEntry entry)
{
    // Section and rank are not compared, so an entry registered again may change both, yet it
    // keeps its old position among equal ranks.
    auto same = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const PageMenuEntry& known) { return known.place == entry.place && known.name == entry.name; });
    if (same != m_entries.end())
        *same = std::move(entry);
    else
        m_entries.push_back(std::move(entry));
}

std::vector<PageMenuEntry> PageMenuRegistry::entries(PageMenuPlace place, PageMenuSection section) const
{
    std::vector<PageMenuEntry> found;
    std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(found),
        [&](const PageMenuEntry& entry) { return entry.place == place && entry.section == section; });
    // The sort must be stable: with equal ranks, registration order decides.
    std::stable_sort(found.begin(), found.end(), [](const PageMenuEntry& a, const PageMenuEntry& b) { return a.rank < b.rank; });
    return found;
}

const PageMenuEntry* PageMenuRegistry::find(PageMenuPlace place, const QString& name) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const PageMenuEntry& entry) { return entry.place == place && entry.name == name; });
    // Points into m_entries, so a later add may leave it dangling; use it at once or copy the
    // entry.
    return found == m_entries.end() ? nullptr : &*found;
}

void PageMenuRegistry::addFrameTabKind(DocumentItemType type)
{
    if (!isFrameTabKind(type))
        m_frameTabKinds.push_back(type);
}

bool PageMenuRegistry::isFrameTabKind(DocumentItemType type) const
{
    return std::find(m_frameTabKinds.begin(), m_frameTabKinds.end(), type) != m_frameTabKinds.end();
}

} // namespace vorn
