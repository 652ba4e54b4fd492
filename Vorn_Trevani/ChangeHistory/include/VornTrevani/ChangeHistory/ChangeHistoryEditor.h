#pragma once
// What the change-history page does to a frame, without its views: the
// graph of the frame's pipeline, the node actions (delete, rollback, a new
// frame from a node, a step's edit), the conflict resolution a change opens
// when it would break later steps or dependent frames, and the timeline
// edit that inserts steps mid-way or replaces the source by a query.
//
// Every change is checked for downstream impacts on a worker first
// (ImpactChecker) and written through the host; its undo goes on the page's
// own undo manager, registered only once the change applied. Every action
// re-resolves its node against the live flow by frame id and step id; a
// node that no longer resolves writes a "[ChangeHistory] …" line to standard
// output and rebuilds the graph.
//
// Every action reports its usage event through the document's services
// (ChangeHistoryAnalytics builds the properties); an undo or a redo reports
// nothing, and a "…Committed" event goes only with a change that landed.
//
// Main thread only. Views read the state and call the actions; the editor
// tells them what changed through its signals.

#include "VornTrevani/ChangeHistory/CanvasTemporalState.h"
#include "VornTrevani/ChangeHistory/DownstreamImpacts.h"
#include "VornTrevani/ChangeHistory/FlowSnapshot.h"
#include "VornTrevani/ChangeHistory/GraphCanvasLayout.h"
#include "VornTrevani/ChangeHistory/NodeGraph.h"
#include "VornTrevani/Document/DocumentFwd.h"

#include <VornCore/Foundation/Signal.h>
#include <VornCore/Foundation/UndoManager.h>


#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace vorn {

class ConflictResolver;
class Document;
class ObservableUndoManager;
class TimelineEditor;

// Where the page's frame lives: the live flow, how the page writes it, the
// document whose engine checks changes, and the questions only a window
// can ask.
class ChangeHistoryHost {
public:
    virtual ~ChangeHistoryHost() = default;
    [[nodiscard]] virtual FlowDataFramePtr liveFlow() const = 0;
    // Writes the page's own change into the frame (marking the document
    // edited); the host then calls ChangeHistoryEditor::flowChanged.
    virtual void writeFlow(const FlowDataFramePtr& flow) = 0;
    [[nodiscard]] virtual Document* document() const = 0;
    // "Can't Verify Downstream Impacts": true for "Continue Anyway".
    virtual bool confirmUnverifiedImpacts() = 0;
    // The portal's commit pulse; `done` runs when it ends (at once here).
    virtual void playCommitAnimation(std::function<void()> done) { done(); }
    // The frame the open timeline edit is worked on in; none without a view.
    [[nodiscard]] virtual std::shared_ptr<DataFrame> timelineEditFrame() const { return nullptr; }
};

// Where a timeline edit inserts: after a step (by id) or after the source.
struct TimelineInsertAnchor {
    std::optional<Uuid> afterTransformId; // none: after the source
};

struct TimelineEditSession {
    Uuid targetFrameId;
    TimelineInsertAnchor anchor;
    size_t seededPrefixCount = 0;
    std::vector<AnyTransform> insertedTransforms;
    // The frame the user works on in the bottom panel: a fresh id, the
    // target's name and source and its steps up to the insertion point.
    FlowDataFramePtr editingFlow;
    GraphNodePtr insertionNode;
    std::vector<NodeImpact> currentImpacts;
    // The query frame a source replacement puts under the later steps.
    FlowDataFramePtr replacementSource;
};

struct PendingConflictResolution {
    enum class Kind { deletion, edit, insertion, sourceReplacement };
    Kind kind = Kind::deletion;
    Uuid targetFrameId;
    std::vector<AnyTransform> workingTransforms;
    std::optional<Uuid> editedTransformId;
    std::optional<AnyTransform> replacement;
    // An edited rename whose new name changed: (previous new name, new one).
    std::optional<std::pair<std::string, std::string>> columnMapping;
    FlowDataFramePtr replacementSource;
    std::vector<NodeImpact> baselineImpacts;

    // An insertion's place: the steps went after the target's step
    // `afterIndex` (-1: after its source), `count` of them. The analysis
    // numbers the later steps as they stood before the insertion (the
    // inserted ones after `afterIndex`); `workingTransforms` holds them all.
    struct Insertion {
        int64_t afterIndex = -1;
        int64_t count = 0;
    };
    std::optional<Insertion> insertion;
    // The position in `workingTransforms` of a step of the target as the
    // analysis numbers it, and the analysis's numbering of an impact found
    // on `workingTransforms` (both the same but for an insertion).
    [[nodiscard]] int64_t workingIndex(int64_t analysisIndex) const;
    [[nodiscard]] NodeImpact inAnalysisNumbering(const NodeImpact& onWorkingSteps) const;
    // The position in `workingTransforms` of the first step after the
    // edited or inserted ones; none for other kinds.
    [[nodiscard]] std::optional<int64_t> firstStepAfterChange() const;

    // What the conflict bar shows.
    GraphNodePtr changedNode;
    // The step the bar names: the deleted or edited node's, or the steps
    // an insertion adds.
    QString changedTitle;
    QString actionVerb;  // "Deleting", "Editing", "Inserting", "Applying query"
    QString cancelTitle; // "Cancel" or "Back"
    std::vector<NodeImpact> remainingImpacts;
    [[nodiscard]] bool offersFix() const noexcept { return columnMapping.has_value(); }
    // The remaining problems a fix can mend (a missing column).
    [[nodiscard]] std::vector<NodeImpact> fixableImpacts() const;
    // The verb of the usage events, never translated: "deleting", "editing",
    // "inserting" or "applying query".
    [[nodiscard]] QString sourceAction() const;
};

class ChangeHistoryEditor final : public QObject {
    Q_OBJECT

public:
    explicit ChangeHistoryEditor(ChangeHistoryHost& host, QObject* parent = nullptr);
    ~ChangeHistoryEditor() override;

    // --- The graph
    [[nodiscard]] const NodeGraph& graph() const noexcept { return *m_graph; }
    void rebuildGraph();
    // Lays the graph out again (every rebuild does), with the open timeline
    // edit's portal when the canvas gives one.
    void relayout(const std::optional<TimelineEditLayoutInfo>& timelineEdit = std::nullopt);
    [[nodiscard]] const LayoutResult& layout() const noexcept { return m_layout; }
    [[nodiscard]] const GraphLayoutConfiguration& layoutConfiguration() const noexcept { return m_layoutConfiguration; }
    // The host calls this on every change of the frame's flow (a new flow,
    // or steps or a source changed in place); a report of the flow the graph
    // shows already does nothing. A change the page did not make ends an
    // open timeline edit or conflict resolution with the notice "History
    // changed — edit session cancelled".
    void flowChanged();
    [[nodiscard]] const CanvasTemporalState& temporalState() const noexcept { return m_temporalState; }
    [[nodiscard]] std::unordered_map<Uuid, NodeMark> nodeMarks() const;
    // The frame as it stood at a node (none when it does not resolve).
    [[nodiscard]] FlowDataFramePtr frameState(const GraphNode& node) const;
    [[nodiscard]] GraphNodePtr lastNode() const;
    // Counts for the divider's summary: source nodes and step nodes.
    [[nodiscard]] std::pair<int, int> sourceAndChangeCounts() const;

    [[nodiscard]] UndoManager& undoManager() noexcept { return m_undo; }
    [[nodiscard]] ImpactChecker& checker() noexcept { return m_checker; }

    // --- Node actions
    void deleteNode(const GraphNodePtr& node);
    // True when the graph holds a node that is neither `node` nor upstream
    // of it: a rollback there removes something.
    [[nodiscard]] bool canRollback(const GraphNode& node) const;
    void rollback(const GraphNodePtr& node);
    // The flow of a new frame made from a node: the frame state there with a
    // fresh id and the given name; none for a blank name or a stale node.
    [[nodiscard]] FlowDataFramePtr flowForNewFrame(const GraphNodePtr& node, const std::string& name);
    // The Save of an edited step: checks, then applies or opens a conflict.
    void saveEdit(const GraphNodePtr& node, const AnyTransform& replacement);
    void applyTransformEdit(const AnyTransform& replacement, const Uuid& frameId, const Uuid& transformId);

    // --- Conflict resolution
    [[nodiscard]] const std::optional<PendingConflictResolution>& pendingConflict() const noexcept;
    void commitConflictResolution();
    void cancelConflictResolution();
    void applyQuickFix(const std::vector<NodeImpact>& impacts);
    // What a fix makes of a later step when the column `oldName` is now
    // called `newName`: every reference the step makes, an expression's
    // bare ones included.
    [[nodiscard]] static AnyTransform renamingColumn(
        const AnyTransform& step, const std::string& oldName, const std::string& newName);
    [[nodiscard]] FlowDataFramePtr resolvedFlow(const PendingConflictResolution& pending) const;

    // --- Timeline edit
    [[nodiscard]] const std::optional<TimelineEditSession>& timelineEdit() const noexcept;
    // False when an edit is already open or the node does not resolve.
    bool beginTimelineEdit(const GraphNodePtr& node);
    void commitTimelineEdit();
    void cancelTimelineEdit();
    // The editing frame's query editor applied `queryFrame`: it becomes the
    // source under the later steps on Done. A reference in it to the frame
    // being edited moves to a fresh id, as the query becomes that frame's
    // source. False (nothing changes) without an open edit or during its
    // conflict.
    bool applyTimelineEditQuery(const FlowDataFramePtr& queryFrame);
    // The frame ids a query typed in the editing frame resolves differently:
    // the target frame reads as the editing flow.
    [[nodiscard]] std::map<Uuid, FlowDataFramePtr> frameResolutionOverrides() const;

    // The editing frame was given a new flow (a column menu replaced it):
    // its steps after the seeded ones are the steps to insert.
    void setEditingFlow(const FlowDataFramePtr& flow);

    // An open timeline edit or conflict resolution is work not yet saved.
    [[nodiscard]] bool hasUnsavedEdits() const;
    // The working frame of the open timeline edit; none while no edit is open.
    [[nodiscard]] std::shared_ptr<DataFrame> timelineEditFrame() const;

    static void diagnostic(const std::string& line);

    // Sends a usage event with the graph's counts (`withGraph`), the node's
    // properties (`node`) and its own. For the page's views too (a frame
    // made from a node, the diff overlay's toggle).
    void track(const char* event, const GraphNode* node = nullptr, const QVariantMap& own = {}, bool withGraph = true) const;

signals:
    void graphRebuilt();
    void marksChanged();
    void conflictChanged();
    void timelineEditChanged();
    void notice(const QString& message);
    // The page should select (and scroll to) this node.
    void selectionRequested(const std::shared_ptr<vorn::GraphNode>& node);
    // A deletion or a rollback is about to write the frame: these nodes of
    // the graph go with it.
    void nodesRemoving(const std::vector<vorn::Uuid>& nodeIds);

private:
    // The conflict resolution and the timeline edit are sessions of their
    // own, run by these (in this folder's src/) on the editor's state.
    friend class ConflictResolver;
    friend class TimelineEditor;

    struct Resolved {
        FlowDataFramePtr frame;
        std::optional<size_t> index;
    };
    std::optional<Resolved> resolve(const GraphNode& node) const;
    void staleNode(const char* line);
    bool applyFlow(const FlowDataFramePtr& flow, const FlowDataFramePtr& replacing, const QString& actionName);
    void performDelete(const GraphNodePtr& node, const Resolved& at);
    void setTemporalState(CanvasTemporalState state);

    ChangeHistoryHost& m_host;
    // The page's own undo manager, which the window's Edit menu works on
    // while the page is shown (100 levels).
    ObservableUndoManager* m_observableUndo;
    UndoManager& m_undo;
    std::unique_ptr<NodeGraph> m_graph;
    GraphCanvasLayout m_layouter;
    GraphLayoutConfiguration m_layoutConfiguration;
    LayoutResult m_layout;
    CanvasTemporalState m_temporalState;
    ImpactChecker m_checker;
    std::unique_ptr<ConflictResolver> m_conflicts;
    std::unique_ptr<TimelineEditor> m_timeline;
    // The flow the page wrote last: a change to exactly it is the page's own.
    FlowSnapshot m_ownFlow;
    // What the graph was built from: a report of no change rebuilds nothing.
    FlowSnapshot m_builtFrom;
    uint64_t m_revision = 0;
};

} // namespace vorn
