#pragma once
// Two companions of an open exploration that let the assistant edit a chart
// while the user keeps working on it.
//
// IntelligenceChartRevisionTracker numbers the chart's committed states. An
// assistant reading names the revision it saw; every commit moves the
// revision on, and a commit that is not the assistant's own also moves
// `oldestUsable`, so an edit based on an older reading is refused as stale
// while the assistant's own edits keep its readings usable.
//
// ChartDataMountSignal tells a reader when the chart page has taken in the
// chart's current rows, so an outline describes the data actually shown.
//
// Main thread only (no locking); the tracker is a plain value.

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

struct IntelligenceChartRevisionTracker {
    int64_t revision = 0;
    int64_t oldestUsable = 0;

    void advance(bool byAgentEdit)
    {
        ++revision;
        if (!byAgentEdit)
            oldestUsable = revision;
    }
    // Counts the latest revision as the assistant's after all, given what
    // oldestUsable was before it: an edit committed at the end of an
    // asynchronous load learns only then that the push was its own. A
    // revision that is no longer the latest stays as it was counted.
    void claimAsAgentEdit(int64_t pushedRevision, int64_t oldestUsableBefore)
    {
        if (pushedRevision == revision)
            oldestUsable = oldestUsableBefore;
    }
    // True when an edit based on `expectedRevision` may go ahead; a revision
    // above the current one is not refused.
    [[nodiscard]] bool accepts(int64_t expectedRevision) const { return expectedRevision >= oldestUsable; }

    friend bool operator==(const IntelligenceChartRevisionTracker&, const IntelligenceChartRevisionTracker&) = default;
};

class ChartDataMountSignal {
public:
    [[nodiscard]] bool isPending() const noexcept { return m_pending; }
    // The chart view was handed new rows that the page has not reported yet.
    void markPending() { m_pending = true; }
    // Runs `waiter` at once when nothing is pending, else at the next
    // markMounted(), in the order the waiters came.
    void wait(std::function<void()> waiter)
    {
        if (!m_pending)
            return waiter();
        m_waiters.push_back(std::move(waiter));
    }
    void markMounted()
    {
        m_pending = false;
        std::vector<std::function<void()>> waiters;
        waiters.swap(m_waiters);
        for (auto& waiter : waiters)
            waiter();
    }

private:
    bool m_pending = false;
    std::vector<std::function<void()>> m_waiters;
};

} // namespace vorn
