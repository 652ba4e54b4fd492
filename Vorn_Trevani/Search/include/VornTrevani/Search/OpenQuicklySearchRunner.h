#pragma once
// Runs Open Quickly's queries off the main thread, so typing never waits for
// a search: each query is searched on the runner's own thread, and only the
// newest query's results are handed back (a query typed over cancels the
// one still waiting; one already running finishes unheard).
//
// The project's items are read on the main thread when the query is asked
// (a snapshot), the files and tables from the search's indexes.
//
// Main thread only (the search itself runs on the runner's thread).

#include "VornTrevani/Search/FrameSourceSearch.h"

#include "VornTrevani/Platform/ProcessManager.h"

#include <QObject>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace vorn {

class OpenQuicklySearchRunner : public QObject {
    Q_OBJECT

public:
    static constexpr int limit = 50;

    explicit OpenQuicklySearchRunner(QObject* parent = nullptr);
    ~OpenQuicklySearchRunner() override;

    // The search queries go to (none: every query answers nothing).
    void setSearch(std::shared_ptr<FrameSourceSearch> search) { m_search = std::move(search); }
    [[nodiscard]] const std::shared_ptr<FrameSourceSearch>& search() const noexcept { return m_search; }

    // Searches `query` with the project's items; resultsReady follows on a
    // later turn (also for a query that answers nothing).
    void run(const QString& query, DocumentSearchSnapshot document);

    // Waits until the queued queries have run (tests).
    void waitForIdle();

signals:
    void resultsReady(const QString& query, const std::vector<vorn::OQSearchResultItem>& results);

private:
    std::shared_ptr<FrameSourceSearch> m_search;
    std::shared_ptr<ProcessManager> m_processes = std::make_shared<ProcessManager>();
    QThreadPool m_pool;
};

} // namespace vorn

Q_DECLARE_METATYPE(std::vector<vorn::OQSearchResultItem>)
