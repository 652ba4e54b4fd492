/*
 * Turns the host's live flow into a node graph with a layout, and turns deletions, edits and
 * rollbacks into new flows that go back through the host. Deletions and saved edits pass an impact
 * check first; its answer is dropped if m_revision has moved, new impacts open a conflict in
 * m_conflicts, and otherwise applyFlow writes the flow and records the undo. When a change is
 * reported, flowChanged rebuilds the graph and uses m_ownFlow to tell the page's writes from
 * others'. Each rebuild replaces the nodes, so nodes still held are matched again by their
 * reference.
 */
#include "VornTrevani/ChangeHistory/ChangeHistoryEditor.h"

#include "ConflictResolver.h"
#include "TimelineEditor.h"
#include "TransformTypeName.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryAnalytics.h"
#include "VornTrevani/ChangeHistory/ChangeHistoryLogging.h"
#include "VornTrevani/ChangeHistory/ChangeHistoryTexts.h"
#include "VornTrevani/ChangeHistory/FlowReferences.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/Pipeline/FrameQueryPreview.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <VornCore/Language/VornColumnExpression.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <set>
#include <unordered_map>

namespace vorn {

namespace {

// Works on a copy, so the given steps stay as they are. Index 1 of A, B, C gives A, C; an index
// past the end gives all three.
std::vector<AnyTransform> without(const std::vector<AnyTransform>& steps, size_t index)
{
    std::vector<AnyTransform> out = steps;
    if (index < out.size())
        out.erase(out.begin() + static_cast<long>(index));
    return out;
}

// Builds a new frame object under the same id, name and source, so whatever looks the frame up by
// id still finds it.
FlowDataFramePtr withSteps(const FlowDataFrame& frame, std::vector<AnyTransform> steps)
{
    return FlowDataFrame::make(frame.id(), frame.name(), frame.source(), std::move(steps));
}

// The ids of `node` and of every node a path of edges leads from to it.
// The edges are read once: a walk that scanned them for every node it
// reached took tens of milliseconds on a long frame, on every selection.
std::set<Uuid> upstreamNodeIds(const NodeGraph& graph, const GraphNode& node)
{
    // Maps each target to its sources, so that the walk can go against the direction of the edges.
    std::unordered_map<Uuid, std::vector<Uuid>> sourcesOf;
    for (const GraphEdgePtr& edge : graph.edges()) {
        // An edge holds its ends weakly; one that has lost an end is passed over.
        const GraphNodePtr target = edge->targetNode.lock();
        const GraphNodePtr source = edge->sourceNode.lock();
        if (target && source)
            sourcesOf[target->id()].push_back(source->id());
    }
    std::set<Uuid> found;
    std::vector<Uuid> queue {node.id()};
    while (!queue.empty()) {
        const Uuid id = queue.back();
        queue.pop_back();
        // The insert is also the visited check: a node reached by two paths is expanded once, and
        // a cycle would still end.
        if (!found.insert(id).second)
            continue;
        if (const auto sources = sourcesOf.find(id); sources != sourcesOf.end())
            queue.insert(queue.end(), sources->second.begin(), sources->second.end());
    }
    return found;
}

} // namespace

// A quick fix renames column references, so missing columns are the one category passed on. The
// order of remainingImpacts is kept.
std::vector<NodeImpact> PendingConflictResolution::fixableImpacts() const
{
    std::vector<NodeImpact> fixable;
    for (const NodeImpact& impact : remainingImpacts)
        if (impact.errorCategory() == ImpactErrorCategory::missingColumn)
            fixable.push_back(impact);
    return fixable;
}

// With two steps inserted after index 2, analysis index 3 becomes 5, while index 2 stays 2.
int64_t PendingConflictResolution::workingIndex(int64_t analysisIndex) const
{
    // A later step keeps its old number in the analysis; in the working
    // steps it stands after the inserted ones. (A fix mends later steps
    // only: a number an inserted step shares is read as the later step's.)
    if (insertion && analysisIndex > insertion->afterIndex)
        return analysisIndex + insertion->count;
    return analysisIndex;
}

// Two steps inserted after index 2 stand at 3 and 4, so the answer is 5. An edited step is looked
// up by id and the position behind it returned, which equals the step count when it is the last
// one. With neither an insertion nor a matching step there is no answer.
std::optional<int64_t> PendingConflictResolution::firstStepAfterChange() const
{
    if (insertion)
        return insertion->afterIndex + insertion->count + 1;
    if (editedTransformId)
        for (size_t i = 0; i < workingTransforms.size(); ++i)
            if (workingTransforms[i].id() == *editedTransformId)
                return static_cast<int64_t>(i) + 1;
    return std::nullopt;
}

// Undoes workingIndex for the later steps of the target frame: with two steps inserted after index
// 2, working index 5 becomes 3 again. Impacts on other frames, on earlier steps and on the
// inserted steps themselves (up to index 4 here) come back unchanged.
NodeImpact PendingConflictResolution::inAnalysisNumbering(const NodeImpact& onWorkingSteps) const
{
    const NodeIdentifier& node = onWorkingSteps.nodeIdentifier();
    const int64_t index = node.transformIndex();
    if (!insertion || node.frameId() != targetFrameId.toString() || index <= insertion->afterIndex + insertion->count)
        return onWorkingSteps;
    return NodeImpact(NodeIdentifier(node.frameId(), index - insertion->count), onWorkingSteps.errorCategory(),
        onWorkingSteps.nodeType(), onWorkingSteps.debugMessage(), onWorkingSteps.affectedColumns());
}

// The switch has no default, so a compiler that warns about unhandled enumerators will point here
// when a kind is added.
QString PendingConflictResolution::sourceAction() const
{
    switch (kind) {
    case Kind::deletion: return QStringLiteral("deleting");
    case Kind::edit: return QStringLiteral("editing");
    case Kind::insertion: return QStringLiteral("inserting");
    case Kind::sourceReplacement: break;
    }
    return QStringLiteral("applying query");
}

// m_undo is taken from m_observableUndo, so the class must declare m_observableUndo first: members
// are initialised in the order of their declaration, not of this list.
ChangeHistoryEditor::ChangeHistoryEditor(ChangeHistoryHost& host, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_observableUndo(ObservableUndoManager::forScope(this))
    , m_undo(m_observableUndo->core())
    , m_graph(std::make_unique<NodeGraph>())
    , m_conflicts(std::make_unique<ConflictResolver>(*this))
    , m_timeline(std::make_unique<TimelineEditor>(*this))
{
    m_undo.setLevelsOfUndo(100);
    // The page's changes are the document's: each marks it edited.
    const auto count = [this](Document::ChangeKind kind) {
        // The document is asked for at each signal, not captured once, so a host without one at
        // that moment simply counts nothing.
        if (Document* document = m_host.document())
            document->updateChangeCount(kind);
    };
    connect(m_observableUndo, &ObservableUndoManager::actionRecorded, this, [count] { count(Document::ChangeKind::done); });
    connect(m_observableUndo, &ObservableUndoManager::didUndo, this, [count] { count(Document::ChangeKind::undone); });
    connect(m_observableUndo, &ObservableUndoManager::didRedo, this, [count] { count(Document::ChangeKind::redone); });
    // Opened before any graph exists: the event carries no counts.
    track(ChangeHistoryEvents::opened, nullptr, {}, false);
    // The graphRebuilt signal of this first build is sent before the code creating the editor can
    // connect to it; such code has to read the graph once by itself.
    rebuildGraph();
}

// Defined here because deleting through the unique_ptr members needs ConflictResolver and
// TimelineEditor as complete types.
ChangeHistoryEditor::~ChangeHistoryEditor() = default;

void ChangeHistoryEditor::diagnostic(const std::string& line)
{
    qCInfo(lcChangeHistory).noquote() << "[ChangeHistory]" << QString::fromStdString(line);
}

// Node properties are read from the live flow at the moment of the call. An event about a node
// that is about to go must therefore collect them beforehand, as performDelete and rollback do.
void ChangeHistoryEditor::track(const char* event, const GraphNode* node, const QVariantMap& own, bool withGraph) const
{
    const Document* document = m_host.document();
    if (!document)
        return;
    const FlowDataFramePtr live = m_host.liveFlow();
    document->services().track(QString::fromUtf8(event),
        changeHistoryEventProperties(withGraph ? m_graph.get() : nullptr, node, live.get(), own));
}

// --- The graph --------------------------------------------------------------

void ChangeHistoryEditor::rebuildGraph()
{
    m_graph = std::make_unique<NodeGraph>();
    // Remembers which flow this graph shows; flowChanged compares against it to ignore a repeated
    // report.
    m_builtFrom = FlowSnapshot(m_host.liveFlow());
    if (FlowDataFramePtr flow = m_host.liveFlow())
        buildChain(*m_graph, flow);
    m_layout = m_layouter.computeLayout(*m_graph, m_layoutConfiguration, std::nullopt);
    // Node ids are fresh on every build: the nodes the open edit and
    // conflict hold are found again by what they stand for.
    const auto remap = [this](GraphNodePtr& node) {
        if (!node)
            return;
        // If no candidate has the same reference, the holder keeps its old node, which is then no
        // longer part of m_graph.
        for (const GraphNodePtr& candidate : m_graph->nodes())
            if (candidate->reference == node->reference)
                return void(node = candidate);
    };
    if (auto& session = m_timeline->session())
        remap(session->insertionNode);
    if (auto& pending = m_conflicts->pending())
        remap(pending->changedNode);
    remap(m_temporalState.insertionNode);
    remap(m_temporalState.changedNode);
    if (m_temporalState.mode == CanvasTemporalState::Mode::downstreamConflictResolution) {
        // These ids belong to the previous graph. They are worked out again from the impacts,
        // which are kept across the rebuild.
        m_temporalState.impactedIds.clear();
        if (FlowDataFramePtr live = m_host.liveFlow())
            for (const auto& [id, impact] : impactsByNode(*m_graph, *live, m_temporalState.impacts))
                m_temporalState.impactedIds.insert(id);
    }
    emit graphRebuilt();
}

// Moves the nodes only: graph and node ids stay, so held nodes remain valid, and no signal is sent
// from here.
void ChangeHistoryEditor::relayout(const std::optional<TimelineEditLayoutInfo>& timelineEdit)
{
    m_layout = m_layouter.computeLayout(*m_graph, m_layoutConfiguration, timelineEdit);
}

void ChangeHistoryEditor::flowChanged()
{
    const FlowDataFramePtr live = m_host.liveFlow();
    // The same change can be reported twice (the frame's new flow, then its
    // controller's announcement of it): once is enough.
    if (m_builtFrom.matches(live))
        return;
    // Own writes count as well. A check that is still running captured the earlier number, so its
    // answer will be dropped.
    ++m_revision;
    const bool own = m_ownFlow.matches(live);
    if (!own && !m_conflicts->pending())
        m_conflicts->forgetClosedDeletion();
    // A change the page wrote itself skips this block, so the open session or conflict survives it
    // and its nodes are matched again by rebuildGraph.
    if (!own && (m_timeline->session() || m_conflicts->pending())) {
        // Someone else changed the frame (a column menu, the assistant,
        // another tab): what the session was built on no longer holds.
        m_checker.cancel();
        if (m_conflicts->pending())
            m_conflicts->end();
        if (m_timeline->session())
            m_timeline->end();
        // Cleared before the rebuild, which would otherwise carry the ended session's nodes over
        // into the new graph.
        setTemporalState({});
        emit notice(tr("History changed — edit session cancelled"));
    }
    rebuildGraph();
}

std::unordered_map<Uuid, NodeMark> ChangeHistoryEditor::nodeMarks() const
{
    FlowDataFramePtr flow = m_host.liveFlow();
    if (!flow)
        return {};
    // The vorn:: prefix is needed: inside this method the plain name means the member, which hides
    // the free function.
    auto marks = vorn::nodeMarks(*m_graph, *flow, m_temporalState);
    // An impacted node offers a fix only where the change renamed a column.
    const std::optional<PendingConflictResolution>& pending = m_conflicts->pending();
    const std::optional<TimelineEditSession>& session = m_timeline->session();
    const bool fixes = pending && pending->offersFix();
    // This pass can only withdraw an offer. A mark that came without one does not gain it here.
    for (auto& [id, mark] : marks)
        mark.offersFix = mark.offersFix && fixes;
    if (m_temporalState.mode == CanvasTemporalState::Mode::timelineEdit && session) {
        // The problems the inserted steps would cause show on their nodes;
        // the nodes stay inert, during a conflict raised by the edit too.
        const auto& impacts = pending ? pending->remainingImpacts : session->currentImpacts;
        // While a conflict is pending, its remaining impacts are shown in place of those the
        // session recorded.
        for (const auto& [id, impact] : impactsByNode(*m_graph, *flow, impacts)) {
            // Creates the mark if the first pass gave this node none.
            NodeMark& mark = marks[id];
            mark.impactState = NodeImpactState::impacted;
            mark.impact = impact;
            mark.alpha = 1.0;
            mark.offersFix = fixes;
        }
    }
    return marks;
}

// Null when the node no longer resolves in the live flow. The state is cut from the live frame,
// not from anything stored in the node.
FlowDataFramePtr ChangeHistoryEditor::frameState(const GraphNode& node) const
{
    const auto at = resolve(node);
    return at ? truncated(*at->frame, at->index) : nullptr;
}

GraphNodePtr ChangeHistoryEditor::lastNode() const
{
    return m_graph->nodes().empty() ? nullptr : m_graph->nodes().back();
}

// The two numbers need not add up to the node count: a node without a reference, and a source-type
// node with both children and a living parent, are in neither.
std::pair<int, int> ChangeHistoryEditor::sourceAndChangeCounts() const
{
    int sources = 0;
    int changes = 0;
    for (const GraphNodePtr& node : m_graph->nodes()) {
        if (!node->reference)
            continue;
        if (!node->reference->isSource())
            ++changes;
        else if (node->children.empty() || node->parent.expired())
            ++sources; // a leaf source; the Union, Join and Query nodes are not sources of data
    }
    return {sources, changes};
}

// A node stands for a step by reference, so every action looks it up in the live flow before using
// its frame or index. No reference, no flow and a step that has gone all give the same empty
// answer. An empty index inside a found result means a source.
std::optional<ChangeHistoryEditor::Resolved> ChangeHistoryEditor::resolve(const GraphNode& node) const
{
    FlowDataFramePtr flow = m_host.liveFlow();
    if (!node.reference || !flow)
        return std::nullopt;
    auto found = node.reference->resolve(*flow);
    if (!found)
        return std::nullopt;
    return Resolved {found->frame, found->transformIndex};
}

// The shared way out for an action whose node has gone. The rebuild replaces m_graph and its
// nodes, so callers return straight after it.
void ChangeHistoryEditor::staleNode(const char* line)
{
    diagnostic(line);
    rebuildGraph();
}

void ChangeHistoryEditor::setTemporalState(CanvasTemporalState state)
{
    m_temporalState = std::move(state);
    emit marksChanged();
}

// The undo step calls this method again with the two flows swapped. That call registers the
// opposite change in turn, which is what lets undo and redo alternate. False means that nothing
// was recorded, and callers then send no event.
bool ChangeHistoryEditor::applyFlow(const FlowDataFramePtr& flow, const FlowDataFramePtr& replacing, const QString& actionName)
{
    if (!flow)
        return false;
    // Must come before the write: if the host reports the change while writing, flowChanged
    // already has to recognise it as the page's own, or it would end the open session.
    m_ownFlow = FlowSnapshot(flow);
    m_host.writeFlow(flow);
    // Compares pointers, so the host must now hold this very object.
    if (m_host.liveFlow() != flow)
        return false; // not written: nothing to undo
    // The undo step may be run after the editor is destroyed; the guarded pointer is then null and
    // the step does nothing.
    QPointer<ChangeHistoryEditor> self(this);
    m_undo.registerUndo(this, [self, flow, replacing, actionName] {
        if (self)
            self->applyFlow(replacing, flow, actionName);
    });
    m_undo.setActionName(actionName.toStdString());
    return true;
}

// --- Node actions -------------------------------------------------------------

void ChangeHistoryEditor::deleteNode(const GraphNodePtr& node)
{
    if (!node || !node->reference)
        return;
    const auto at = resolve(*node);
    if (!at)
        return staleNode("Delete aborted: node no longer exists in the live flow — rebuilding canvas");
    if (!at->index)
        return; // a source is not deleted
    const NodeIdentifier removing(at->frame->id().toString(), static_cast<int64_t>(*at->index));
    const uint64_t revision = m_revision;
    QPointer<ChangeHistoryEditor> self(this);
    // The first function captures plain values and works on the flows and schemas handed to it.
    // Everything that touches the editor belongs in the second, which holds it through a guarded
    // pointer.
    m_checker.check(m_host.document(), {m_host.liveFlow()},
        [removing](const std::vector<FlowDataFramePtr>& flows, const std::vector<SourceSchemas>& schemas) {
            ImpactCheckAnswer answer;
            answer.baseline = NodeImpactAnalyzer::validatePipeline(*flows[0], schemas[0]);
            // Problems the pipeline had before must not hold up the deletion. If two exist already
            // and the removal leads to those two and one more, only the one more counts.
            answer.newImpacts = impactsNotInBaseline(
                NodeImpactAnalyzer::analyzeRemovalImpactRecursive(*flows[0], removing, schemas[0]), answer.baseline);
            return answer;
        },
        [self, node, revision](const ImpactCheckAnswer& answer) {
            if (!self || revision != self->m_revision)
                return; // the flow moved on while it was checked
            // Looked up afresh, so that the index used from here on belongs to the flow as it is
            // now.
            const auto now = self->resolve(*node);
            if (!now || !now->index)
                return self->staleNode("Delete aborted: node no longer exists in the live flow — rebuilding canvas");
            if (!answer.verified) {
                // The editor may be gone by the time the user has answered, so self is tested a
                // second time.
                if (self->m_host.confirmUnverifiedImpacts() && self)
                    self->performDelete(node, *now);
                return;
            }
            if (answer.newImpacts.empty())
                return self->performDelete(node, *now);
            PendingConflictResolution pending;
            pending.kind = PendingConflictResolution::Kind::deletion;
            pending.targetFrameId = now->frame->id();
            // These are the steps as they would stand after the deletion. The live flow is not
            // written here, only the conflict is opened.
            pending.workingTransforms = without(now->frame->transforms(), *now->index);
            pending.baselineImpacts = answer.baseline;
            pending.changedNode = node;
            pending.actionVerb = tr("Deleting");
            pending.cancelTitle = tr("Cancel");
            self->m_conflicts->enter(std::move(pending), answer.newImpacts);
        });
}

void ChangeHistoryEditor::performDelete(const GraphNodePtr& node, const Resolved& at)
{
    if (!at.index)
        return;
    const FlowDataFramePtr live = m_host.liveFlow();
    // The step may sit in a joined frame, so the frame that holds it is rebuilt and then put in
    // its place within the live flow.
    const FlowDataFramePtr holding = withSteps(*at.frame, without(at.frame->transforms(), *at.index));
    // What the node was, before it goes from the graph.
    const QVariantMap properties = changeHistoryEventProperties(m_graph.get(), node.get(), live.get(), {{"had_impacts", false}});
    // Sent while the id still belongs to a node in the graph; the rebuild after the write hands
    // out fresh ids.
    emit nodesRemoving({node->id()});
    if (!applyFlow(flowReplacingFrame(live, at.frame->id(), holding), live, tr("Delete Transform")))
        return;
    // Reached after a successful write only, with the properties gathered before it.
    if (const Document* document = m_host.document())
        document->services().track(QString::fromUtf8(ChangeHistoryEvents::nodeDeleted), properties);
}

// The upstream set includes the node itself. In a chain of five, the third node has three upstream
// and can be rolled back to; the last has all five, so nothing would be removed and the answer is
// no.
bool ChangeHistoryEditor::canRollback(const GraphNode& node) const
{
    return node.reference && resolve(node) && upstreamNodeIds(*m_graph, node).size() < m_graph->nodes().size();
}

void ChangeHistoryEditor::rollback(const GraphNodePtr& node)
{
    if (!node || !node->reference)
        return;
    const auto at = resolve(*node);
    if (!at)
        return staleNode("Rollback aborted: node no longer exists in the live flow — rebuilding canvas");
    const FlowDataFramePtr live = m_host.liveFlow();
    FlowDataFramePtr state = truncated(*at->frame, at->index);
    // The page's frame stays itself: a node of a joined frame gives that
    // frame's history, under the page's frame id and name, so nothing that
    // refers to the page's frame loses it and no two frames share an id.
    state->setId(live->id());
    state->setName(live->name());
    // Rolling a chain of five back to its third node leaves three upstream: removed becomes 2, and
    // those two ids are announced as going.
    const auto upstream = upstreamNodeIds(*m_graph, *node);
    const auto removed = static_cast<qlonglong>(m_graph->nodes().size() - upstream.size());
    const QVariantMap properties = changeHistoryEventProperties(m_graph.get(), node.get(), live.get(), {{"removed_node_count", removed}});
    std::vector<Uuid> going;
    for (const GraphNodePtr& candidate : m_graph->nodes())
        if (!upstream.count(candidate->id()))
            going.push_back(candidate->id());
    emit nodesRemoving(going);
    if (applyFlow(state, live, tr("Rollback Change")))
        if (const Document* document = m_host.document())
            document->services().track(QString::fromUtf8(ChangeHistoryEvents::nodeRolledBack), properties);
}

// Only builds the flow and returns it; adding it to the document is left to the caller. A name
// made up of blanks gives null before the node is looked up, so it causes no rebuild.
FlowDataFramePtr ChangeHistoryEditor::flowForNewFrame(const GraphNodePtr& node, const std::string& name)
{
    const auto first = name.find_first_not_of(" \t\r\n");
    if (!node || first == std::string::npos)
        return nullptr;
    // Cannot fail, since a character that is not blank was found above.
    const auto last = name.find_last_not_of(" \t\r\n");
    const auto at = resolve(*node);
    if (!at) {
        staleNode("Create frame aborted: node no longer exists in the live flow — rebuilding canvas");
        return nullptr;
    }
    FlowDataFramePtr state = truncated(*at->frame, at->index);
    // Unlike a rollback, this takes a fresh id: the frame it came from lives on, and the two must
    // not share one.
    state->setId(Uuid::random());
    // Both positions are inclusive, hence the + 1: for " ab " they are 1 and 2, which takes two
    // characters.
    state->setName(name.substr(first, last - first + 1));
    return state;
}

// Takes the same course as deleteNode: check, drop an outdated answer, then write or open a
// conflict. Until then the live flow stays untouched.
void ChangeHistoryEditor::saveEdit(const GraphNodePtr& node, const AnyTransform& replacement)
{
    if (!node)
        return;
    const auto at = resolve(*node);
    if (!at || !at->index) {
        qCInfo(lcChangeHistory) << "[SaveEdit] SKIP impact analysis: node unresolved or source node edit";
        return;
    }
    // The frame and step ids go along to the answer, so applyTransformEdit can find the step
    // without relying on this index.
    const Uuid frameId = at->frame->id();
    const Uuid transformId = at->frame->transforms()[*at->index].id();
    const NodeIdentifier editing(frameId.toString(), static_cast<int64_t>(*at->index));
    const uint64_t revision = m_revision;
    QPointer<ChangeHistoryEditor> self(this);
    m_checker.check(m_host.document(), {m_host.liveFlow()},
        [editing, replacement](const std::vector<FlowDataFramePtr>& flows, const std::vector<SourceSchemas>& schemas) {
            ImpactCheckAnswer answer;
            answer.baseline = NodeImpactAnalyzer::validatePipeline(*flows[0], schemas[0]);
            answer.newImpacts = impactsNotInBaseline(NodeImpactAnalyzer::analyzeEditImpactRecursive(
                                                         *flows[0], editing, NodeReplacement::forTransform(replacement), schemas[0]),
                answer.baseline);
            return answer;
        },
        [self, node, replacement, frameId, transformId, revision](const ImpactCheckAnswer& answer) {
            if (!self || revision != self->m_revision)
                return;
            if (!answer.verified) {
                qCInfo(lcChangeHistory) << "[SaveEdit] SKIP impact analysis: source schemas unavailable";
                // Like a deletion, an edit that cannot be checked goes ahead
                // only when the user says so.
                if (self->m_host.confirmUnverifiedImpacts() && self)
                    self->applyTransformEdit(replacement, frameId, transformId);
                return;
            }
            qCDebug(lcChangeHistory).nospace() << "[SaveEdit] Impact analysis returned " << answer.newImpacts.size()
                                               << " new impacts (" << answer.baseline.size() << " baseline)";
            if (answer.newImpacts.empty())
                return self->applyTransformEdit(replacement, frameId, transformId);
            // The conflict needs the frame's current steps, so the node is resolved again; the
            // direct path above searches by id instead.
            const auto now = self->resolve(*node);
            if (!now || !now->index) {
                diagnostic("Edit conflict aborted: transform no longer exists — rebuilding canvas");
                return self->rebuildGraph();
            }
            PendingConflictResolution pending;
            pending.kind = PendingConflictResolution::Kind::edit;
            pending.targetFrameId = frameId;
            pending.workingTransforms = now->frame->transforms();
            AnyTransform edited = replacement;
            const AnyTransform& old = pending.workingTransforms[*now->index];
            // The replacement takes over the step's id, so that firstStepAfterChange can find it
            // through editedTransformId.
            edited.setId(old.id());
            const auto* before = old.as<RenameColumnTransform>();
            const auto* after = edited.as<RenameColumnTransform>();
            // Later steps know the column by the name this step gave it. If a rename of A to B now
            // renames A to C, the mapping is B to C. Other edits, and a rename that keeps its new
            // name, set no mapping.
            if (before && after && before->newName != after->newName)
                pending.columnMapping = std::pair(before->newName, after->newName);
            // Has to follow the comparison: old and before point into this very element, which is
            // overwritten here.
            pending.workingTransforms[*now->index] = edited;
            pending.editedTransformId = transformId;
            pending.replacement = edited;
            pending.baselineImpacts = answer.baseline;
            pending.changedNode = node;
            pending.actionVerb = tr("Editing");
            pending.cancelTitle = tr("Cancel");
            self->m_conflicts->enter(std::move(pending), answer.newImpacts);
        });
}

// Searches by frame and step id in the flow as it is now. A missing flow, frame or step ends the
// same way, with a rebuild and nothing written.
void ChangeHistoryEditor::applyTransformEdit(const AnyTransform& replacement, const Uuid& frameId, const Uuid& transformId)
{
    const FlowDataFramePtr live = m_host.liveFlow();
    FlowDataFramePtr holding = live ? live->findFrame(frameId) : nullptr;
    // The second branch is a temporary, so the whole expression yields one. Binding it to the
    // reference keeps it alive for the iterators used below.
    const auto& steps = holding ? holding->transforms() : std::vector<AnyTransform> {};
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const AnyTransform& step) { return step.id() == transformId; });
    if (!holding || found == steps.end())
        return staleNode("Edit aborted: transform no longer exists in the live flow — rebuilding canvas");
    std::vector<AnyTransform> edited = steps;
    AnyTransform step = replacement;
    step.setId(transformId); // the step keeps its identity
    edited[static_cast<size_t>(found - steps.begin())] = step;
    const auto index = static_cast<qlonglong>(found - steps.begin());
    // One undo entry that swaps the whole flow back: undoing writes the
    // previous flow and sends nothing, so the edit is not reported twice.
    if (applyFlow(flowReplacingFrame(live, frameId, withSteps(*holding, std::move(edited))), live, tr("Edit Transform")))
        track(ChangeHistoryEvents::nodeEdited, nullptr,
            {{"transform_type", transformTypeName(step.transformType())}, {"transform_index", index}, {"had_impacts", false}}, false);
}

// --- Conflict resolution (ConflictResolver) ----------------------------------

const std::optional<PendingConflictResolution>& ChangeHistoryEditor::pendingConflict() const noexcept
{
    return m_conflicts->pending();
}

void ChangeHistoryEditor::commitConflictResolution()
{
    m_conflicts->commit();
}

void ChangeHistoryEditor::cancelConflictResolution()
{
    m_conflicts->cancel();
}

void ChangeHistoryEditor::applyQuickFix(const std::vector<NodeImpact>& impacts)
{
    m_conflicts->applyQuickFix(impacts);
}

FlowDataFramePtr ChangeHistoryEditor::resolvedFlow(const PendingConflictResolution& pending) const
{
    return m_conflicts->resolvedFlow(pending);
}

// Rewrites in two stages: the step's own replacement of column references, then, for a custom
// column, its expression through the language. The given step is left unchanged.
AnyTransform ChangeHistoryEditor::renamingColumn(const AnyTransform& step, const std::string& oldName, const std::string& newName)
{
    AnyTransform renamed = step.replacingColumnReferences(oldName, newName);
    // A step's own rewrite changes only the quoted references of an
    // expression ("revenue"); the expression reads bare ones as well
    // (revenue * 2), and a fix that left them would mend nothing: the
    // language's own references are renamed.
    const auto* custom = step.as<CustomColumnTransform>();
    if (!custom)
        return renamed;
    // Starts from the original expression, not from the one already rewritten, so the language
    // meets every old reference, quoted or bare.
    const std::optional<std::string> expression
        = VornColumnExpression::replacingColumnReference(custom->expression, oldName, newName);
    if (!expression)
        return renamed;
    // Built on the renamed step, so whatever else the first stage changed is kept and only the
    // expression is exchanged. This relies on that stage keeping the type of the step.
    CustomColumnTransform rewritten = *renamed.as<CustomColumnTransform>();
    rewritten.expression = *expression;
    AnyTransform fixed(rewritten);
    // Wrapping the transform makes a new AnyTransform; the old id is put back because steps are
    // looked up by it.
    fixed.setId(step.id());
    return fixed;
}

// --- Timeline edit (TimelineEditor) ------------------------------------------

const std::optional<TimelineEditSession>& ChangeHistoryEditor::timelineEdit() const noexcept
{
    return m_timeline->session();
}

bool ChangeHistoryEditor::beginTimelineEdit(const GraphNodePtr& node)
{
    return m_timeline->begin(node);
}

void ChangeHistoryEditor::commitTimelineEdit()
{
    m_timeline->commit();
}

void ChangeHistoryEditor::cancelTimelineEdit()
{
    m_timeline->cancel();
}

bool ChangeHistoryEditor::applyTimelineEditQuery(const FlowDataFramePtr& queryFrame)
{
    return m_timeline->applyQuery(queryFrame);
}

std::map<Uuid, FlowDataFramePtr> ChangeHistoryEditor::frameResolutionOverrides() const
{
    return m_timeline->frameResolutionOverrides();
}

void ChangeHistoryEditor::setEditingFlow(const FlowDataFramePtr& flow)
{
    m_timeline->setEditingFlow(flow);
}

// Either one is enough: a deletion can leave a conflict pending with no timeline session open.
bool ChangeHistoryEditor::hasUnsavedEdits() const
{
    return m_timeline->session() || m_conflicts->pending();
}

// The host is asked for its frame only while a session is open; otherwise the answer is null.
std::shared_ptr<DataFrame> ChangeHistoryEditor::timelineEditFrame() const
{
    return m_timeline->session() ? m_host.timelineEditFrame() : nullptr;
}

} // namespace vorn
