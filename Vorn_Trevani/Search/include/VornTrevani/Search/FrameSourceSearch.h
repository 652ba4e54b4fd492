#pragma once
// The one search behind Open Quickly: the items of the open project
// (FrameSourceSearchDocument), the user's data files and projects
// (FrameSourceSearchLocal) and the tables of the remote accounts
// (FrameSourceSearchExternal) in one ranked list.
//
// Ranking: score = name boost × fuzzy weight × usage factor, where the boost
// is 4 when the name begins with the query (ignoring case and diacritics), 2
// when a later word of it does (words: split at every character that is no
// letter, mark or number), else 1; and the usage factor is 1 + min(score, 3)
// of the source's decayed usage score (SourceUsageStore), 1 without one.
// Every project item comes before every file and table; equal scores keep
// the order in which the scopes answered (project, files, tables). Hits equal
// to an earlier one are dropped, and the list is cut to the limit.
//
// Indexing starts with startIndexing: the state goes notStarted → building
// (announced on the main thread) → ready once the local index is built; the
// tables' index may still be building then (until it is, no table is
// found). Queries of fewer than 3 characters, and every query before
// ready, answer nothing. A reset search (invalidate: the file index was
// rewritten) answers nothing and reports notStarted; the application then
// makes a new one (SourceSearchService).
//
// Threads: made, started, invalidated and given usage scores on the main
// thread; indexStateChanged is emitted there. search() runs on any thread
// (Open Quickly runs it off the main thread so typing never waits) and reads
// a snapshot of the project taken on the main thread.

#include "VornTrevani/Search/FrameSourceSearchDocument.h"
#include "VornTrevani/Search/FrameSourceSearchExternal.h"
#include "VornTrevani/Search/FrameSourceSearchLocal.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace vorn {

enum class SourceSearchScope { local, external, document };
enum class SearchIndexState { notStarted, building, ready, failed };

struct SourceSearchEnvironment {
    LocalSearchEnvironment local;
    ExternalSearchEnvironment external;
};

class FrameSourceSearch : public QObject {
    Q_OBJECT

public:
    static constexpr int minimumQueryLength = 3;

    explicit FrameSourceSearch(SourceSearchEnvironment environment,
        std::vector<SourceSearchScope> scopes = {SourceSearchScope::local, SourceSearchScope::external,
            SourceSearchScope::document},
        QObject* parent = nullptr);
    ~FrameSourceSearch() override;

    [[nodiscard]] const std::vector<SourceSearchScope>& scopes() const noexcept { return m_scopes; }
    [[nodiscard]] SearchIndexState indexState() const noexcept { return m_state; }
    // Whether some account's table listing is still being gathered.
    [[nodiscard]] bool isGatheringListings() const noexcept { return m_gathering; }

    // Once; a second call does nothing.
    void startIndexing();
    // Clears the indexes; every later search answers nothing.
    void invalidate();

    // The decayed usage scores by identity key (main thread).
    void setUsageScores(QHash<QString, double> scores);
    // Each account's table listing count, none while unknown (main thread).
    void listingsChanged(const std::vector<std::optional<int>>& counts);

    // Best first, without duplicates, at most `limit`. Any thread.
    [[nodiscard]] std::vector<OQSearchResultItem> search(const QString& query, int limit,
        const DocumentSearchSnapshot& document) const;

    // The ranking alone (the scopes' results in their order).
    [[nodiscard]] static std::vector<OQSearchResultItem> rankResults(std::vector<OQSearchResultItem> results,
        const QString& query, int limit, const QHash<QString, double>& usageScores);
    // 4, 2 or 1 (above).
    [[nodiscard]] static double nameBoost(const QString& name, const QString& query);

    // Waits until the builds started so far have ended (tests, the benchmark).
    void waitForIndex();

signals:
    void indexStateChanged(vorn::SearchIndexState state);
    void gatheringListingsChanged(bool gathering);

private:
    void setState(SearchIndexState state);
    [[nodiscard]] bool has(SourceSearchScope scope) const;

    SourceSearchEnvironment m_environment;
    std::vector<SourceSearchScope> m_scopes;
    SearchIndexState m_state = SearchIndexState::notStarted;
    bool m_gathering = false;
    bool m_hasStartedBuilding = false;
    QThreadPool m_buildQueue;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_invalidated{false};
    // Written by the build and invalidate, read by searches.
    mutable std::mutex m_mutex;
    std::shared_ptr<FrameSourceSearchLocal> m_local;
    std::shared_ptr<FrameSourceSearchExternal> m_external;
    QHash<QString, double> m_usageScores;
    // The last listing counts, handed to the tables' scope once it exists.
    std::optional<std::vector<std::optional<int>>> m_counts;
};

} // namespace vorn

Q_DECLARE_METATYPE(vorn::SearchIndexState)
