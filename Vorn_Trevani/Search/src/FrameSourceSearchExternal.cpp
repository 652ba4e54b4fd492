/*
 * Keeps a searchable index of external table rows and answers queries from it. Builds run one at a
 * time on a single background thread, and m_buildQueued, guarded by m_mutex, folds repeated
 * requests into one waiting build. m_cleared tells builds to stop; both clearing the index and
 * destroying the object raise it.
 */
#include "VornTrevani/Search/FrameSourceSearchExternal.h"

#include "SearchLogging.h"

#include <QElapsedTimer>

#include <algorithm>

namespace vorn {

OpenQuicklyExternalSearchResult externalSearchResult(const ExternalTableRow& row)
{
    OpenQuicklyExternalSearchResult result;
    // A row without a table name gets this placeholder here and in its identity key, while
    // externalTable.table stays unset.
    result.table = row.table ? *row.table : QStringLiteral("Unknown table");
    result.externalTable.accountType = accountTypeOrAws(row.rawAccountType);
    result.externalTable.data = row.data;
    result.externalTable.table = row.table;
    result.identityKey
        = OpenQuicklyExternalSearchResult::makeIdentityKey(result.table, result.externalTable.accountType, row.data);
    return result;
}

FrameSourceSearchExternal::FrameSourceSearchExternal(ExternalSearchEnvironment environment,
    std::function<void(bool)> onSearching)
    : m_environment(std::move(environment))
    , m_onSearching(std::move(onSearching))
{
    m_queue.setMaxThreadCount(1);
}

FrameSourceSearchExternal::~FrameSourceSearchExternal()
{
    // The flag comes first so that waiting builds return early. The wait is needed because each
    // queued task holds this.
    m_cleared = true;
    m_queue.waitForDone();
}

void FrameSourceSearchExternal::buildIndex()
{
    {
        std::lock_guard lock(m_mutex);
        // A build already waiting will read the newest rows.
        if (m_buildQueued)
            return;
        // Three calls made while a build is running therefore add just one more build.
        m_buildQueued = true;
    }
    m_queue.start([this] { build(); });
}

void FrameSourceSearchExternal::listingsChanged(const std::vector<std::optional<int>>& counts)
{
    // A count without a value is a listing still under way, so {3, none} is pending. An empty list
    // is not pending and builds at once.
    const bool pending = std::any_of(counts.begin(), counts.end(), [](const auto& count) { return !count; });
    if (m_onSearching)
        m_onSearching(pending);
    if (!pending)
        buildIndex();
}

void FrameSourceSearchExternal::build()
{
    {
        std::lock_guard lock(m_mutex);
        // Lowered before the rows are read, so that a change arriving during the read queues
        // another build.
        m_buildQueued = false;
    }
    if (m_cleared)
        return;
    QElapsedTimer timer;
    timer.start();
    QString problem;
    std::optional<std::vector<ExternalTableRow>> rows;
    if (m_environment.fetchRows)
        rows = m_environment.fetchRows(&problem);
    else
        rows.emplace();
    // When the rows cannot be read, the index built before stays as it was.
    if (!rows) {
        if (m_environment.report)
            m_environment.report(QStringLiteral("The cached tables could not be read: ") + problem);
        return;
    }
    std::vector<OpenQuicklyExternalSearchResult> items;
    items.reserve(rows->size());
    // A row with no table name is kept, but one whose name is present and empty is dropped.
    for (const ExternalTableRow& row : *rows)
        if (!row.table || !row.table->isEmpty())
            items.push_back(externalSearchResult(row));
    // Counted now because the items are moved into the index below.
    const size_t count = items.size();
    if (m_cleared)
        return;
    m_index.build(std::move(items));
    m_built = true;
    qCDebug(lcSearch).nospace() << "Built external search index for " << count << " items in " << timer.elapsed()
                                << " ms; index contains " << m_index.gramCount() << " unique n-grams";
}

void FrameSourceSearchExternal::clearIndex()
{
    m_cleared = true;
    m_index.clear();
    m_built = false;
}

void FrameSourceSearchExternal::waitForBuilds()
{
    m_queue.waitForDone();
}

std::vector<OQSearchResultItem> FrameSourceSearchExternal::search(const QString& query) const
{
    if (characterCount(query) < 2)
        return {};
    QElapsedTimer timer;
    timer.start();
    auto found = m_index.search(query, limit);
    std::vector<OQSearchResultItem> results;
    results.reserve(found.size());
    for (auto& [item, match] : found)
        results.emplace_back(std::move(item), std::move(match));
    qCDebug(lcSearch).nospace() << "Time to search (EXTERNAL): " << timer.nsecsElapsed() / 1e6 << " ms for query '"
                                << query << "'; found " << results.size() << " results";
    return results;
}

} // namespace vorn
