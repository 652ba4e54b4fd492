#pragma once
// The rules of the chart tab's drawing area: which of its layers shows, and
// when the loading card says a chart is coming. The page reads its widgets'
// states into these and shows what they answer.

namespace vorn {

// What is over the chart's place, and whether there is a chart at all.
struct ChartAreaState {
    bool queryPreviewShown = false;
    bool noticeShown = false;
    bool loadingCardShown = false;
    bool hasLiveChart = false;
};

struct ChartAreaLayers {
    bool emptyHint = false;
    bool chart = false;
};

// The chart's web view is composed above sibling widgets, so it steps aside
// while the query's preview, a notice or the loading card covers it. A
// notice says there is nothing (or nothing current) to draw, so no stale
// marks show either. Before its first column the chart says how to start
// it, in place of an empty white page.
constexpr ChartAreaLayers chartAreaLayers(const ChartAreaState& state)
{
    const bool covered = state.queryPreviewShown || state.noticeShown || state.loadingCardShown;
    return {.emptyHint = !state.hasLiveChart && !covered, .chart = state.hasLiveChart && !covered};
}

// The work a person waits for before the chart shows.
struct ChartAreaWork {
    bool rowsLoading = false;
    bool waitingForPage = false;
    bool editInFlight = false;
    bool pageDrawing = false;
    bool noticeShown = false;
};

// The card says the chart is coming for as long as the person waits for it:
// while an edit is resolved, while its rows load, while the page reads and
// lays them out (a million points take seconds there), and while the chart
// waits for its page (the first chart of a session). A notice says why
// nothing comes instead.
constexpr bool showsLoadingCard(const ChartAreaWork& work)
{
    const bool busy = work.rowsLoading || work.waitingForPage || work.editInFlight || work.pageDrawing;
    return busy && !work.noticeShown;
}

} // namespace vorn
