/*
 * Runs searches on a single worker thread and hands their results to the main thread. Each run
 * begins a new process, and that id is checked after the search and again at delivery, so results
 * of an overtaken query are dropped.
 */
#include "VornTrevani/Search/OpenQuicklySearchRunner.h"

#include "VornTrevani/Platform/MainThread.h"

#include <QPointer>

namespace vorn {

OpenQuicklySearchRunner::OpenQuicklySearchRunner(QObject* parent)
    : QObject(parent)
{
    qRegisterMetaType<std::vector<OQSearchResultItem>>();
    // One query at a time: the newest waits behind at most one running.
    m_pool.setMaxThreadCount(1);
}

OpenQuicklySearchRunner::~OpenQuicklySearchRunner()
{
    // Beginning a process makes the running query stale before the wait, so its results are not
    // delivered.
    m_processes->beginProcess();
    m_pool.waitForDone();
}

void OpenQuicklySearchRunner::run(const QString& query, DocumentSearchSnapshot document)
{
    const Uuid process = m_processes->beginProcess();
    // The work never touches the runner itself: it holds its own copies, and this pointer turns
    // null if the runner dies before delivery.
    QPointer<OpenQuicklySearchRunner> self(this);
    auto item = WorkItem::create([self, search = m_search, processes = m_processes, process, query,
                                     document = std::move(document)](const WorkItem& work) {
        std::vector<OQSearchResultItem> results;
        if (search && !work.isCancelled())
            results = search->search(query, limit, document);
        if (!processes->isCurrent(process))
            return;
        postToMain([self, processes, process, query, results = std::move(results)] {
            // A newer query may have been asked meanwhile.
            if (self && processes->isCurrent(process))
                emit self->resultsReady(query, results);
        });
    });
    m_processes->run(item, &m_pool);
}

void OpenQuicklySearchRunner::waitForIdle()
{
    m_pool.waitForDone();
}

} // namespace vorn
