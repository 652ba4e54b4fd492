/*
 * Makes one source search on first demand and hands the same one out until resetShared drops it.
 * The last listing counts are remembered here, so a search made later still receives them.
 */
#include "VornTrevani/Search/SourceSearchService.h"

namespace vorn {

SourceSearchService::SourceSearchService(SourceSearchEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
}

SourceSearchService::~SourceSearchService()
{
    if (m_search)
        m_search->invalidate();
}

std::shared_ptr<FrameSourceSearch> SourceSearchService::shared()
{
    if (m_search)
        return m_search;
    // The last holder may be a query's thread: the search goes on the main thread.
    m_search = std::shared_ptr<FrameSourceSearch>(
        new FrameSourceSearch(m_environment), [](FrameSourceSearch* search) { search->deleteLater(); });
    // The known counts are handed over before indexing starts.
    if (m_counts)
        m_search->listingsChanged(*m_counts);
    m_search->startIndexing();
    emit searchReplaced();
    return m_search;
}

void SourceSearchService::resetShared()
{
    if (!m_search)
        return;
    // Others may still hold the search after the reset, so it is invalidated rather than just
    // released.
    m_search->invalidate();
    m_search.reset();
}

void SourceSearchService::listingsChanged(const std::vector<std::optional<int>>& counts)
{
    m_counts = counts;
    if (m_search)
        m_search->listingsChanged(counts);
}

} // namespace vorn
