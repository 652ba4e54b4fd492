#pragma once
// The application's one source search (FrameSourceSearch.shared): made and
// started on first use, indexing in the background from then on; reset when
// the file index was rewritten, after which the next use makes a new one from
// the new rows. Whoever still holds the old search gets nothing from it.
//
// It also keeps the newest listing counts of the accounts and what the
// spinner of Open Quickly shows (a listing still being gathered), across
// resets.
//
// Owned by the application's composition. Main thread only; the search it
// hands out is shared with the threads that run queries, and deleted on the
// main thread when the last of them lets it go.

#include "VornTrevani/Search/FrameSourceSearch.h"

#include <QObject>

#include <memory>

namespace vorn {

class SourceSearchService : public QObject {
    Q_OBJECT

public:
    explicit SourceSearchService(SourceSearchEnvironment environment, QObject* parent = nullptr);
    ~SourceSearchService() override;

    // The current search, made and started when there is none.
    [[nodiscard]] std::shared_ptr<FrameSourceSearch> shared();
    // The current search, if one was made.
    [[nodiscard]] std::shared_ptr<FrameSourceSearch> current() const { return m_search; }
    // Invalidates and forgets the current search.
    void resetShared();

    void listingsChanged(const std::vector<std::optional<int>>& counts);

signals:
    // A new search was made (the Open Quickly view follows its state).
    void searchReplaced();

private:
    SourceSearchEnvironment m_environment;
    std::shared_ptr<FrameSourceSearch> m_search;
    std::optional<std::vector<std::optional<int>>> m_counts;
};

} // namespace vorn
