#pragma once
// The state of one frame's profile tab, without widgets: the column records
// in schema order with the figures of the frame's latest profile results,
// the three frame statistics, the alerts, the correlation table, whether a
// run is going on and whether the profile is stale; and the tab's decisions
// (the automatic first run, the confirmation above 25,000,000 rows, chosen
// cases run in the default order, the case list's rows).
//
// Each column's chart data come from the frame's own distribution charts
// where it has them, and otherwise from the tab's own fetches
// (ProfileDistributionFetcher): a numeric column's histogram and its Q-Q
// histogram, a temporal column's day buckets, a text or Boolean column's
// value counts. Each is kept with the content hash of the flow it was made
// for; a schema publication asks again for what is missing or was made for
// another flow.
//
// It holds no results itself: the document's ProfileController does, so a
// new tab of the same frame starts from them. Every pass re-reads all stored
// results of the frame; a new job empties the figures first, keeping each
// column's distributions and chart choices.
//
// Main thread. Lives as long as its tab; hears only its own frame.

#include "VornTrevani/Profile/ProfileAlert.h"
#include "VornTrevani/Profile/ProfileCaseCatalogue.h"
#include "VornTrevani/Profile/ProfileColumnData.h"
#include "VornTrevani/Profile/ProfileController.h"
#include "VornTrevani/Profile/ProfileDistributionFetcher.h"
#include "VornTrevani/Profile/ProfileResultInterpretation.h"

#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Preview/Schema.h>

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;

// One line of the case list: what happened to a catalogue case.
struct ProfileCaseRow {
    enum class Status { completed, failed, cancelled, pending, notIncluded };
    ProfileCaseDescriptor descriptor;
    Status status = Status::pending;
    std::optional<QString> detail;
};

class ProfileTabModel final : public QObject {
    Q_OBJECT

public:
    // A frame with more rows than this asks before it is profiled.
    static constexpr uint64_t largeDatasetRowLimit = 25'000'000;

    enum class AutoRun {
        none,              // results or a running job exist, or it was considered before
        started,           // the default cases run
        waitingForShape,   // decided once the frame's row count is known
        needsConfirmation, // confirmationRequested was emitted
    };

    // Without a distribution source, the chart data are fetched from the
    // document's preview engine.
    ProfileTabModel(std::shared_ptr<DataFrame> frame, ProfileController& controller, QObject* parent = nullptr,
        std::shared_ptr<ProfileDistributionSource> distributionSource = {});

    [[nodiscard]] const std::shared_ptr<DataFrame>& frame() const noexcept { return m_frame; }
    [[nodiscard]] const std::vector<std::string>& columnOrder() const noexcept { return m_columnOrder; }
    [[nodiscard]] const std::map<std::string, ProfileColumnData>& columnData() const noexcept
    {
        return m_figures.columnData;
    }
    // The records of columnOrder, in order.
    [[nodiscard]] std::vector<ProfileColumnData> columns() const;
    [[nodiscard]] std::vector<ProfileStatisticValue> statistics() const { return m_figures.statisticsList(); }
    [[nodiscard]] const std::vector<ProfileAlert>& alerts() const noexcept { return m_alerts; }
    [[nodiscard]] const std::shared_ptr<const AnyMaterializedFrame>& correlationTable() const noexcept
    {
        return m_figures.correlationTable;
    }
    [[nodiscard]] std::optional<uint64_t> rowCount() const noexcept { return m_rowCount; }
    [[nodiscard]] bool isProfileJobActive() const noexcept { return m_jobActive; }
    [[nodiscard]] bool isStale() const noexcept { return m_stale; }

    // The tab is first shown: profile the frame unless it has a profile or a
    // run, asking first above the row limit. Considered once per model (a
    // frame whose row count is not known yet decides when it is).
    AutoRun considerAutoRun();
    // The default cases (the confirmation's first answer, the re-run).
    void runDefaultCases();
    // The default cases of these types, in the default order; none: nothing.
    void runSelectedCases(const std::vector<ProfileCaseType>& types);
    void cancelRun();
    // A snapshot of every catalogue case's state for the case list.
    [[nodiscard]] std::vector<ProfileCaseRow> profileCaseRows() const;
    // A chart choice of the user for one column (overlays, Q-Q mode…).
    void updateColumn(const ProfileColumnData& column);
    // The frame's distribution charts into the column records; true when a
    // record changed (columnsChanged was then emitted).
    bool applyDistributionCharts();
    [[nodiscard]] const ProfileDistributionFetcher& fetcher() const noexcept { return *m_fetcher; }

signals:
    // Columns, figures or alerts changed.
    void columnsChanged();
    void statisticsChanged();
    void jobActiveChanged(bool active);
    void staleChanged(bool stale);
    void rowCountChanged();
    // Ask the user before profiling; `rowCount` is absent when it could not
    // be had (a remote source that did not answer).
    void confirmationRequested(std::optional<uint64_t> rowCount);

private:
    void seed();
    void syncColumns(const Schema& schema);
    void applyStoredResults();
    void resetFigures();
    void frameChanged(FrameChanges changes);
    void refreshAlerts();
    AutoRun decideAutoRun();
    void requestDistributions(const Schema& schema);
    void request(const std::string& column, ProfileDistributionKind kind, bool present, uint64_t flowHash);
    void storeFetched(const std::string& column, const ProfileDistributionResult& result);

    std::shared_ptr<DataFrame> m_frame;
    QPointer<ProfileController> m_controller;
    Uuid m_frameId;
    std::vector<std::string> m_columnOrder;
    ProfileFigures m_figures;
    std::vector<ProfileAlert> m_alerts;
    std::optional<uint64_t> m_rowCount;
    bool m_jobActive = false;
    bool m_stale = false;
    bool m_didAttemptAutoRun = false;
    bool m_waitingForShape = false;
    ProfileDistributionFetcher* m_fetcher = nullptr;
    // The content hash of the flow each column's chart data were made for.
    std::map<std::pair<std::string, ProfileDistributionKind>, uint64_t> m_dataFlowHash;
};

} // namespace vorn
