#pragma once
// The exploration's side of the assistant's chart tools, over one chart
// tab's roles: the outline and item detail read through the chart page,
// property edits applied by the page and committed as one undo step,
// encoding changes carried out through the tab's own shelf, type and
// filter edits, elements added and removed — all under the chart's
// revision, so nothing is read or changed on a chart the user changed in
// the meantime.
//
// Every commit of the chart (the assistant's, the user's, an undo) moves
// the revision; only the assistant's own pushes keep its earlier readings
// usable (a user's edit made while an assistant change loads is the user's). Waits for the page (ready, rows
// mounted) end after `pageWaitMs` as not ready, so a stuck page cannot hold
// the assistant's run.
//
// Made by the chart tab over its controller's roles (as the controller's
// child, the controller being the outlet it is given) and
// registered under the chart's id in the document's AssistantChartRegistry
// for as long as it lives; other controllers of the chart (a canvas card's
// picture) have none. Main thread only.

#include "VornTrevani/Exploration/AssistantChartOperations.h"
#include "VornTrevani/Exploration/ChartRevisionTracker.h"

#include <ChartSpec/Chart/Chart.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class Document;
class ExplorationChartCommit;
class ExplorationChartLoading;
class ExplorationChartOutlet;
class ExplorationElementInsertion;
class ExplorationEncodingController;
class ExplorationItemEdits;
class ExplorationShelfEditor;

class ExplorationAssistantChart final : public QObject, public AssistantChartOperations {
    Q_OBJECT

public:
    static constexpr int pageWaitMs = 15000;

    // The tab's outlet (its controller) commits the page's edits and says
    // when rows reach the chart view; the roles carry out the rest.
    ExplorationAssistantChart(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
        ExplorationShelfEditor& shelves, ExplorationChartLoading& loading, ExplorationItemEdits& items,
        ExplorationElementInsertion& insertion, charts::ChartViewCore& chartView, Document& document);
    ~ExplorationAssistantChart() override;

    [[nodiscard]] const IntelligenceChartRevisionTracker& revisions() const noexcept { return m_revisions; }
    [[nodiscard]] ChartDataMountSignal& dataMount() noexcept { return m_mount; }
    [[nodiscard]] bool isApplyingAgentEdit() const noexcept { return m_applyingAgentEdit; }
    // The tab's encoding controller, which binds a column to a mark's
    // channel through the chart page (the tab's page sets it; without one a
    // visual binding is refused).
    void setEncodingController(ExplorationEncodingController* encodings);
    // For tests: a shorter bound on the page waits.
    void setPageWaitMs(int milliseconds) { m_pageWaitMs = milliseconds; }

    void intelligenceChartOutline(Done<IntelligenceChartSnapshot> done) override;
    void intelligenceChartDetail(const std::string& itemId, Done<std::string> done) override;
    void applyIntelligenceChartEdits(const std::string& editsJSON, int64_t expectedRevision, const std::string& actionName,
        Done<IntelligenceChartMutation> done) override;
    void applyIntelligenceChartEncodingChange(const IntelligenceChartEncodingChange& change, int64_t expectedRevision,
        const std::string& actionName, const FilterRuleMaker& filterRule, Done<IntelligenceChartMutation> done) override;
    void addIntelligenceChartItem(const std::string& kind, const std::optional<std::string>& text,
        const std::optional<std::string>& propertiesJSON, int64_t expectedRevision, const std::string& actionName,
        Done<IntelligenceChartMutation> done) override;
    void removeIntelligenceChartItem(const std::string& itemId, int64_t expectedRevision,
        Done<IntelligenceChartMutation> done) override;
    void bindIntelligenceChartAxes(const std::string& horizontalAxis, const std::string& verticalAxis,
        const std::optional<std::string>& series, const std::string& actionName, Done<bool> done) override;

private:
    using ChangeDone = std::function<void(std::optional<AssistantChartRefusal>)>;

    [[nodiscard]] std::string chartId() const;
    [[nodiscard]] std::optional<AssistantChartRefusal> staleRefusal(int64_t expectedRevision) const;
    void awaitRendererReady(std::function<void(bool)> done);
    void awaitDataMount(std::function<void(bool)> done);
    // One change carried out (no revision check); answers none on success,
    // its push counted as the assistant's.
    void performChange(const IntelligenceChartEncodingChange& change, const QString& actionName,
        const FilterRuleMaker& filterRule, ChangeDone done);
    void performChanges(std::vector<IntelligenceChartEncodingChange> changes, const QString& actionName, ChangeDone done);
    // What the exploration's edit answers (committed or not) turned into the
    // change's answer, its push claimed as the assistant's.
    using Committed = std::function<void(bool)>;
    [[nodiscard]] Committed answerOnCommit(ChangeDone done);
    // The changes by section: axis shelves, series, aggregation (aggregate,
    // grouping, granularity), visual encodings, colours, filters. Each
    // refuses through `done` or hands `committed` to the edit it makes.
    void changeAxis(const IntelligenceChartEncodingChange& change, const QString& actionName, const Committed& committed,
        const ChangeDone& done);
    void changeSeries(const IntelligenceChartEncodingChange& change, const QString& actionName, const Committed& committed,
        const ChangeDone& done);
    void changeAggregation(const IntelligenceChartEncodingChange& change, const QString& actionName,
        const Committed& committed, const ChangeDone& done);
    void changeVisual(const IntelligenceChartEncodingChange& change, const chart::Chart& live, const QString& actionName,
        const Committed& committed, const ChangeDone& done);
    void changeColors(const IntelligenceChartEncodingChange& change, const chart::Chart& live, const QString& actionName,
        const Committed& committed, const ChangeDone& done);
    void changeFilter(const IntelligenceChartEncodingChange& change, const chart::Chart& live,
        const FilterRuleMaker& filterRule, const Committed& committed, const ChangeDone& done);
    [[nodiscard]] std::vector<IntelligenceChartWarning> warnings() const;
    [[nodiscard]] bool sourceHasColumn(const std::string& column) const;

    ExplorationChartOutlet& m_outlet;
    ExplorationChartCommit& m_commit;
    ExplorationShelfEditor& m_shelves;
    ExplorationChartLoading& m_loading;
    ExplorationItemEdits& m_items;
    ExplorationElementInsertion& m_insertion;
    QPointer<charts::ChartViewCore> m_chartView;
    QPointer<Document> m_document;
    Uuid m_chartId;
    IntelligenceChartRevisionTracker m_revisions;
    ChartDataMountSignal m_mount;
    // Set only around the assistant's own synchronous pushes; a push at the
    // end of an asynchronous load is claimed when its commit answers.
    bool m_applyingAgentEdit = false;
    struct LatestPush {
        int64_t revision = 0;
        int64_t oldestUsableBefore = 0;
    };
    LatestPush m_latestPush;
    bool m_gone = false;
    int m_pageWaitMs = pageWaitMs;
    std::vector<IntelligenceChartWarning> m_warnings;
    QPointer<ExplorationEncodingController> m_encodings;
};

} // namespace vorn
