#pragma once
// Open Quickly's scope over the tables of the user's remote accounts, as the
// accounts store caches them (never asking a service): an n-gram index over
// the table names (grams of 3, queries of 2 characters or more, at most 100
// answers of the 300 best candidates).
//
// The index is built once from the rows cached by earlier runs, then again
// whenever an account's listing count changes while every account has one
// (listingsChanged); while some account has none yet its listing is still
// being gathered, which onSearching(true) tells the view (the spinner), and
// onSearching(false) once all are known. Rebuilds run one at a time on the
// scope's own queue; requests that arrive during a build are folded into
// one more build. Until the first build ends, searches find nothing.
//
// A row without a table name is a placeholder the accounts keep for an
// empty database: it is not indexed. An unknown account kind reads as AWS.
//
// Threads: listingsChanged on the main thread (onSearching is called there);
// search and clearIndex on any thread.

#include "VornTrevani/Search/NGramIndex.h"
#include "VornTrevani/Search/OpenQuicklyResults.h"

#include <QString>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace vorn {

// One cached table row.
struct ExternalTableRow {
    QString rawAccountType;
    std::optional<QString> table;
    std::map<QString, QString> data;
};

struct ExternalSearchEnvironment {
    // Every cached row; none, with the problem, when the store cannot be
    // read. Called on the scope's queue.
    std::function<std::optional<std::vector<ExternalTableRow>>(QString* problem)> fetchRows;
    std::function<void(const QString&)> report;
};

class FrameSourceSearchExternal {
public:
    static constexpr size_t limit = 100;

    FrameSourceSearchExternal(ExternalSearchEnvironment environment, std::function<void(bool)> onSearching);
    ~FrameSourceSearchExternal();

    // Queues a build and returns at once.
    void buildIndex();
    // Each account's listing count, none while unknown (main thread).
    void listingsChanged(const std::vector<std::optional<int>>& counts);
    void clearIndex();
    // Waits for the queued builds (tests, the benchmark).
    void waitForBuilds();

    [[nodiscard]] bool isIndexBuilt() const noexcept { return m_built; }
    [[nodiscard]] size_t itemCount() const { return m_index.itemCount(); }

    [[nodiscard]] std::vector<OQSearchResultItem> search(const QString& query) const;

private:
    void build();

    ExternalSearchEnvironment m_environment;
    std::function<void(bool)> m_onSearching;
    ConcurrentNGramIndex<OpenQuicklyExternalSearchResult> m_index{3, 2};
    QThreadPool m_queue;
    std::mutex m_mutex;
    bool m_buildQueued = false;
    std::atomic<bool> m_built{false};
    std::atomic<bool> m_cleared{false};
};

// The row as a hit's record: "Unknown table" without a name, AWS for an
// unknown kind.
[[nodiscard]] OpenQuicklyExternalSearchResult externalSearchResult(const ExternalTableRow& row);

} // namespace vorn
