#pragma once
// The loading half of a chart tab: where the chart's rows come from (the
// dataset frame, or the query applied to the chart), their load on a worker
// and its hand-over to the page, and what the chart says when it has none
// (the data notice). Every edit that needs rows goes through loadChart: the
// rows load, the page resolves the chart against them, and the chart is
// committed with the states it was loaded for (an edit) or drawn (a
// reload). A load that fails or pauses commits nothing: its edit is told
// false and the chart item is left as it was.
//
// The chart follows its source: a change of the frame's rows (its preview)
// or of its columns loads the live chart again, and a frame the chart
// switches to (a relink, its undo) is observed instead.
//
// Main thread only. Made and owned by the tab's controller (its outlet),
// which outlives it with the commit; the document and the chart view core
// are held weakly.

#include "VornTrevani/Exploration/ChartDataLoader.h"
#include "VornTrevani/Exploration/ExplorationDataNotice.h"
#include "VornTrevani/Exploration/SourceColumnFacts.h"

#include <ChartSpec/Chart/Chart.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn::charts {
class ChartViewCore;
}

namespace vorn {

class DataChart;
class DataFrame;
class Document;
class ExplorationChartCommit;
class ExplorationChartOutlet;

class ExplorationChartLoading final : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(bool committed)>;

    // `exploration` is the commit's chart item (shared: a relink's failure,
    // heard after the tab closed, still takes it back). The chart page
    // resolves the loaded chart; the outlet commits or shows it.
    ExplorationChartLoading(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
        std::shared_ptr<DataChart> exploration, Document& document, charts::ChartViewCore& chartView);
    // The pending edits are told false; nothing more is signalled.
    ~ExplorationChartLoading() override;

    // The source frame's columns as last computed (empty until then); a
    // chart bound to a query reads its result's.
    [[nodiscard]] std::vector<SchemaItem> sourceColumns() const;
    // What those columns say: which there are, their types and kinds (every
    // role of the tab asks these here).
    [[nodiscard]] SourceColumnFacts sourceColumnFacts() const { return SourceColumnFacts(sourceColumns()); }
    [[nodiscard]] std::optional<chart::DataKind> kindOf(const std::string& column) const
    {
        return sourceColumnFacts().kindOf(column);
    }
    [[nodiscard]] std::shared_ptr<DataFrame> sourceFrame() const;
    // The chart's dynamic frame when the document has it.
    [[nodiscard]] std::optional<Uuid> boundDynamicFrame() const;
    // The columns the chart reads that its source no longer has, as the
    // last load found them.
    [[nodiscard]] const std::set<std::string>& missingSourceColumns() const noexcept { return m_missingColumns; }

    // Loads the chart's rows for the states (aggregated and filtered as they
    // say); without a source the chart is committed with them (commitEdit)
    // or drawn (otherwise) without data. `onFailure` hears the engine's text
    // when the rows cannot be read.
    void loadChart(const chart::Chart& chart, const ExplorationChartStates& states,
        ChartDataRequest::Purpose purpose, const QString& actionName, Completion completion,
        std::function<void(const QString&)> onFailure = {});
    // Loads the live chart's data again (a reopened tab, a changed source).
    void reloadLiveChart();
    // Loads the paused request with every point; the choice is saved with
    // the chart (a reopened chart plots every point again).
    void loadAllPoints();
    // Stops the load in flight (the indicator's cancel button).
    void cancelLoad();

    // The chart reads `frameId` from now on (a lost dataset reconnected):
    // one step on the document's undo stack, the notice hidden, the paused
    // load dropped and the chart loaded again from that frame; undo and redo
    // load it from the frame they put back. The relink stands only with a
    // chart its frame could be read for: a failed load takes it back (no
    // step remains) and editRefused says why. The completion is called once
    // when the relinked chart's load ends: false when the relink was taken
    // back or `frameId` is no frame of the document. The chart's current
    // frame is reloaded the same way, without a step.
    void relinkDataset(const Uuid& frameId, Completion completion = {});

    [[nodiscard]] bool isLoading() const noexcept { return m_loading; }
    [[nodiscard]] const std::optional<ExplorationDataNotice>& notice() const noexcept { return m_notice; }
    void setNotice(std::optional<ExplorationDataNotice> notice);

signals:
    void loadingChanged(bool loading);
    void noticeChanged();
    void sourceColumnsChanged();
    // The columns the source lost changed (the shelves draw them as missing).
    void missingColumnsChanged();
    // A relink was taken back; the message says why.
    void editRefused(const QString& message);

private:
    void dataDidLoad(const ChartData& data, const ChartDataRequest& request);
    // Columns the source lost (`missing`): the notice names them and the
    // load stops (true); none missing clears what the last load found.
    bool stoppedForMissingColumns(const std::set<std::string>& missing, const chart::Chart& chart,
        const ExplorationChartStates& states, ChartDataRequest::Purpose purpose, const QString& actionName,
        const Completion& finish);
    // Follows the source frame's columns and rows; called again when the
    // chart reads another frame.
    void observeSourceFrame();
    // The frame's rows changed: its live chart loads again once the turn is
    // over (several changes of one turn load once).
    void sourceRowsDidChange();
    // The chart reads another frame (a relink, its undo or redo): the notice
    // and the paused load go and the live chart is loaded from it.
    void sourceFrameDidChange(Completion completion = {}, std::function<void(const QString&)> onFailure = {});
    void setLoading(bool loading);

    ExplorationChartOutlet& m_outlet;
    ExplorationChartCommit& m_commit;
    std::shared_ptr<DataChart> m_exploration;
    QPointer<Document> m_document;
    QPointer<charts::ChartViewCore> m_chartView;
    ChartDataLoader* m_loader = nullptr;
    bool m_loading = false;
    bool m_reloadQueued = false;
    // The frame's rows changed while an edit loaded: load again once it ends.
    bool m_reloadAfterEdit = false;
    // The frame's preview the chart last followed (compared by identity only).
    const void* m_seenPreview = nullptr;
    std::optional<ExplorationDataNotice> m_notice;
    std::set<std::string> m_missingColumns;
    QObject m_frameConnection;
    std::vector<QMetaObject::Connection> m_frameConnections;
    std::optional<Uuid> m_lastBinding;
    // The dataset frame last loaded from (a change of the item's frame, by
    // undo too, loads the chart again).
    std::optional<Uuid> m_observedDataset;
};

} // namespace vorn
