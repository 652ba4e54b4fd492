#pragma once
// The controller of one frame: it watches the frame's published state,
// decides when the frame is recomputed, runs the computations off the main
// thread and publishes every result as the frame's next FrameState, with one
// stateChanged signal saying what changed (the document's FrameController).
//
// It holds no rows: the snapshot holds the results (schema, shape,
// arrowPreview, preview, distributions, custom-column pages…), and the
// frame's views read it when the signal arrives.
//
// How a computation runs. Each entry takes, on the main thread, a snapshot of
// what the engine needs (the frame's engine record, its row limit, hidden
// flag, granularities, the credentials) and hands it to a pool job. The job
// calls the document's PreviewEngine and posts each result back to the main
// thread. The newest request of a frame wins: every computation begins a
// process on processManager(); a result is applied only while its process is
// still current, checked again on the main thread at the moment it is
// applied, so a superseded result never overwrites a newer one. Loading
// flags always end, whether the job succeeds, fails or is superseded.
//
// Progress shows in the document's activity centre as a PreviewActivityTask
// (schema 5, preview 5, value counts 70, charts 20 units); failures become
// the frame's error advisories (FrameAdvisories).
//
// Made by the document on first demand (Document::frameController, through
// DataFrameController::maker()); owned by the document as a shared_ptr.
// Main thread only, except where a member says otherwise.

#include "VornTrevani/Document/FrameController.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/ProcessManager.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace vorn {

class Document;
class FrameComputation;

class DataFrameController final : public FrameController,
                                  public std::enable_shared_from_this<DataFrameController> {
    Q_OBJECT

public:
    // The rows of a view's first screen, read with the schema in one request
    // before the frame's preview: more than a window shows, fewer than a
    // preview holds.
    static constexpr int32_t firstScreenRows = 1000;

    // Use make(): jobs hold the controller weakly through shared_from_this.
    DataFrameController(DataFrame& frame, Document* document);
    ~DataFrameController() override;

    static std::shared_ptr<DataFrameController> make(DataFrame& frame, Document* document);
    // The maker the document's services hold (DocumentServices::makeFrameController).
    static std::function<FrameControllerPtr(DataFrame&, Document&)> maker();
    // The controller of a frame when the document made one of this kind.
    static std::shared_ptr<DataFrameController> existing(const Document& document, const Uuid& frameId);

    [[nodiscard]] Document* document() const { return m_document.data(); }

    // --- FrameController.
    // Fetches one page of the custom column being written (page × pageSize
    // rows, clipped to the row limit); a page already received is not
    // fetched again; the newest request wins.
    void loadCustomColumnPage(int64_t page, int64_t pageSize) override;

    // --- Computations.
    // Schema, preview and shape, and with `includeDistributions` the value
    // counts and distribution charts. Does nothing for a hidden frame that
    // is not internal.
    void computeFrame(bool includeDistributions);
    // Computes the frame, then runs one checkpoint job at a time (a request
    // while one runs is coalesced into one more job after it).
    void createCheckpoint();
    // The filtered preview while the filter panel is open: schema, shape and
    // rows with the frame's filters; with no filters, the full computation.
    // Latest-wins like the frame's computation.
    void computeFilteredPreview();
    // The recomputation a change of the frame's steps asks for: a checkpoint
    // (which computes first), or, while the document's auto-refresh holds
    // the frame, schema, preview and shape only.
    void recompute();

    [[nodiscard]] const std::shared_ptr<ProcessManager>& processManager() const noexcept { return m_processManager; }
    [[nodiscard]] const std::shared_ptr<ProcessManager>& customColumnProcessManager() const noexcept
    {
        return m_customColumnProcessManager;
    }
    // The runs of the frame's query previews (latest wins; a clear begins a
    // process so a run still under way is dropped).
    [[nodiscard]] const std::shared_ptr<ProcessManager>& queryProcessManager() const noexcept
    {
        return m_queryProcessManager;
    }
    [[nodiscard]] bool isCheckpointing() const noexcept { return m_isCheckpointing; }
    [[nodiscard]] bool checkpointPending() const noexcept { return m_checkpointPending; }

    // --- View state set on behalf of the views; each stores and always
    // announces its one change.
    void setView(FrameView view);
    void setShowFilters(bool show);
    void setPreviewType(PreviewType type);

    // A caller that replaces the frame's flow and announces it at once sets
    // this around the replacement so the deferred announcement is skipped.
    void setSuppressNextFlowPost(bool suppress) noexcept { m_suppressNextFlowPost = suppress; }
    // Canvas charts that pushed filter rules into this frame: the next new
    // preview reaches them without a transfer animation.
    std::set<Uuid> chartAnimationExclusions;
    // After a new preview: empties chartAnimationExclusions, ends the
    // transfer animation of the frame's canvas connections and signals new
    // data over each of them (animated unless the chart was excluded).
    void notifyConnectedCharts();

protected:
    // Follows the frame's flow (steps and name) and filters; the current
    // steps trigger the first computation on the next turn of the loop.
    void startObserving() override;

private:
    friend class FrameComputation;

    void observeTransforms(const FlowDataFramePtr& flow);
    void scheduleFlowPost();
    void finishCheckpoint(bool succeeded);

    QPointer<Document> m_document;
    std::shared_ptr<ProcessManager> m_processManager = std::make_shared<ProcessManager>();
    std::shared_ptr<ProcessManager> m_customColumnProcessManager = std::make_shared<ProcessManager>();
    // The filtered preview's own runner: filter jobs are latest-wins too.
    std::shared_ptr<ProcessManager> m_filterProcessManager = std::make_shared<ProcessManager>();
    std::shared_ptr<ProcessManager> m_queryProcessManager = std::make_shared<ProcessManager>();
    bool m_isCheckpointing = false;
    bool m_checkpointPending = false;
    bool m_suppressNextFlowPost = false;
    bool m_hasConsumedInitialBindReplay = false;
    bool m_flowPostPending = false;
    Connection m_transformsConnection;
    Connection m_nameConnection;
};

} // namespace vorn
