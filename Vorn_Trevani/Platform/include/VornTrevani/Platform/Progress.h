#pragma once
// Progress of a piece of work, as a tree: a parent counts a child's share as
// the child's pending units, weighted by the child's fraction while it runs
// and added to the parent's completed units once the child finishes (the
// child then leaves the tree). Cancelling a progress cancels its subtree.
//
// Thread-safe: any thread may read, advance, add children or cancel. Held by
// std::shared_ptr; a parent keeps its unfinished children alive, a child
// refers to its parent weakly.
//
// Observers and the cancellation handler run on the thread that made the
// change, with no lock held; they may be called concurrently from several
// threads, and once more after removeObserver() while a change is in flight.
// UI observers capture a weak reference and hop to the main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace vorn {

class Progress : public std::enable_shared_from_this<Progress> {
public:
    using Ptr = std::shared_ptr<Progress>;
    using ObserverId = uint64_t;

    static Ptr create(int64_t totalUnitCount = 0, bool cancellable = true);

    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    ~Progress();

    [[nodiscard]] int64_t totalUnitCount() const;
    void setTotalUnitCount(int64_t count);
    [[nodiscard]] int64_t completedUnitCount() const;
    void setCompletedUnitCount(int64_t count);
    void addCompletedUnitCount(int64_t delta);

    // Completed units plus the running children's weighted shares, over the
    // total; in [0, 1]; 0 while the total is not positive.
    [[nodiscard]] double fractionCompleted() const;
    // The total is positive and the completed units reach it.
    [[nodiscard]] bool isFinished() const;
    // A negative count, or nothing to count yet (both 0).
    [[nodiscard]] bool isIndeterminate() const;

    // Whether the user may cancel (a hint for the UI; cancel() always works).
    [[nodiscard]] bool isCancellable() const;
    void setCancellable(bool cancellable);
    [[nodiscard]] bool isCancelled() const;
    // Cancels this progress and its subtree; the handler runs once. Work
    // checks isCancelled() and stops at its next check.
    void cancel();
    // Runs on cancellation; at once (on this thread) when already cancelled.
    void setCancellationHandler(std::function<void()> handler);

    // Adds `child` (which must have no parent yet) with the share of
    // `pendingUnitCount` units of this progress. A child added to a cancelled
    // progress is cancelled; an already finished child counts at once.
    void addChild(const Ptr& child, int64_t pendingUnitCount);
    // A new child with the given total, added with the given pending units.
    Ptr makeChild(int64_t totalUnitCount, int64_t pendingUnitCount);

    // Called after every change of this progress's counts, fraction (also
    // through its children) or cancellation.
    ObserverId observe(std::function<void()> observer);
    void removeObserver(ObserverId id);

private:
    Progress(int64_t totalUnitCount, bool cancellable);

    struct Child {
        Ptr progress;
        int64_t pendingUnitCount = 0;
    };

    void childDidChange(const Progress* child, bool childFinished);
    void didChange();

    mutable std::mutex m_mutex;
    int64_t m_total = 0;
    int64_t m_completed = 0;
    bool m_cancellable = true;
    bool m_cancelled = false;
    std::function<void()> m_cancellationHandler;
    std::vector<Child> m_children;
    std::weak_ptr<Progress> m_parent;
    bool m_hasParent = false;
    std::map<ObserverId, std::shared_ptr<std::function<void()>>> m_observers;
    ObserverId m_nextObserverId = 1;
};

} // namespace vorn
