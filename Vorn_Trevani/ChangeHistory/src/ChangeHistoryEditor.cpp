#include "VornTrevani/ChangeHistory/ChangeHistoryEditor.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryAnalytics.h"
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
#include <iostream>
#include <set>
#include <unordered_map>

namespace vorn {

namespace {

std::vector<AnyTransform> without(const std::vector<AnyTransform>& steps, size_t index)
{
    std::vector<AnyTransform> out = steps;
    if (index < out.size())
        out.erase(out.begin() + static_cast<long>(index));
    return out;
}

FlowDataFramePtr withSteps(const FlowDataFrame& frame, std::vector<AnyTransform> steps)
{
    return FlowDataFrame::make(frame.id(), frame.name(), frame.source(), std::move(steps));
}

QString rawName(TransformType type)
{
    const std::string_view name = rawValue(type);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

// The ids of `node` and of every node a path of edges leads from to it.
// The edges are read once: a walk that scanned them for every node it
// reached took tens of milliseconds on a long frame, on every selection.
std::set<Uuid> upstreamNodeIds(const NodeGraph& graph, const GraphNode& node)
{
    std::unordered_map<Uuid, std::vector<Uuid>> sourcesOf;
    for (const GraphEdgePtr& edge : graph.edges()) {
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
        if (!found.insert(id).second)
            continue;
        if (const auto sources = sourcesOf.find(id); sources != sourcesOf.end())
            queue.insert(queue.end(), sources->second.begin(), sources->second.end());
    }
    return found;
}

} // namespace

std::vector<NodeImpact> PendingConflictResolution::fixableImpacts() const
{
    std::vector<NodeImpact> fixable;
    for (const NodeImpact& impact : remainingImpacts)
        if (impact.errorCategory() == ImpactErrorCategory::missingColumn)
            fixable.push_back(impact);
    return fixable;
}

int64_t PendingConflictResolution::workingIndex(int64_t analysisIndex) const
{
    // A later step keeps its old number in the analysis; in the working
    // steps it stands after the inserted ones. (A fix mends later steps
    // only: a number an inserted step shares is read as the later step's.)
    if (insertion && analysisIndex > insertion->afterIndex)
        return analysisIndex + insertion->count;
    return analysisIndex;
}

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

NodeImpact PendingConflictResolution::inAnalysisNumbering(const NodeImpact& onWorkingSteps) const
{
    const NodeIdentifier& node = onWorkingSteps.nodeIdentifier();
    const int64_t index = node.transformIndex();
    if (!insertion || node.frameId() != targetFrameId.toString() || index <= insertion->afterIndex + insertion->count)
        return onWorkingSteps;
    return NodeImpact(NodeIdentifier(node.frameId(), index - insertion->count), onWorkingSteps.errorCategory(),
        onWorkingSteps.nodeType(), onWorkingSteps.debugMessage(), onWorkingSteps.affectedColumns());
}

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

ChangeHistoryEditor::ChangeHistoryEditor(ChangeHistoryHost& host, QObject* parent)
    : ChangeHistoryPage(parent)
    , m_host(host)
    , m_observableUndo(ObservableUndoManager::forScope(this))
    , m_undo(m_observableUndo->core())
    , m_graph(std::make_unique<NodeGraph>())
{
    m_undo.setLevelsOfUndo(100);
    // The page's changes are the document's: each marks it edited.
    const auto count = [this](Document::ChangeKind kind) {
        if (Document* document = m_host.document())
            document->updateChangeCount(kind);
    };
    connect(m_observableUndo, &ObservableUndoManager::actionRecorded, this, [count] { count(Document::ChangeKind::done); });
    connect(m_observableUndo, &ObservableUndoManager::didUndo, this, [count] { count(Document::ChangeKind::undone); });
    connect(m_observableUndo, &ObservableUndoManager::didRedo, this, [count] { count(Document::ChangeKind::redone); });
    // Opened before any graph exists: the event carries no counts.
    track(ChangeHistoryEvents::opened, nullptr, {}, false);
    rebuildGraph();
}

ChangeHistoryEditor::~ChangeHistoryEditor() = default;

void ChangeHistoryEditor::diagnostic(const std::string& line) { std::cout << "[ChangeHistory] " << line << std::endl; }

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
    if (FlowDataFramePtr flow = m_host.liveFlow())
        buildChain(*m_graph, flow);
    m_layout = m_layouter.computeLayout(*m_graph, m_layoutConfiguration, std::nullopt);
    // Node ids are fresh on every build: the nodes the open edit and
    // conflict hold are found again by what they stand for.
    const auto remap = [this](GraphNodePtr& node) {
        if (!node)
            return;
        for (const GraphNodePtr& candidate : m_graph->nodes())
            if (candidate->reference == node->reference)
                return void(node = candidate);
    };
    if (m_session)
        remap(m_session->insertionNode);
    if (m_pending)
        remap(m_pending->changedNode);
    remap(m_temporalState.insertionNode);
    remap(m_temporalState.changedNode);
    if (m_temporalState.mode == CanvasTemporalState::Mode::downstreamConflictResolution) {
        m_temporalState.impactedIds.clear();
        if (FlowDataFramePtr live = m_host.liveFlow())
            for (const auto& [id, impact] : impactsByNode(*m_graph, *live, m_temporalState.impacts))
                m_temporalState.impactedIds.insert(id);
    }
    emit graphRebuilt();
}

void ChangeHistoryEditor::relayout(const std::optional<TimelineEditLayoutInfo>& timelineEdit)
{
    m_layout = m_layouter.computeLayout(*m_graph, m_layoutConfiguration, timelineEdit);
}

void ChangeHistoryEditor::flowChanged()
{
    ++m_revision;
    const FlowDataFramePtr live = m_host.liveFlow();
    const bool own = live && live == m_ownFlow;
    if (!own && !m_pending && m_conflictToken) {
        // The redo that would reopen a closed deletion conflict was made for
        // the frame as it was.
        m_undo.removeAllActions(m_conflictToken.get());
        m_conflictToken.reset();
    }
    if (!own && (m_session || m_pending)) {
        // Someone else changed the frame (a column menu, the assistant,
        // another tab): what the session was built on no longer holds.
        m_checker.cancel();
        if (m_pending)
            endConflict();
        if (m_session)
            endTimelineEdit();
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
    auto marks = vorn::nodeMarks(*m_graph, *flow, m_temporalState);
    // An impacted node offers a fix only where the change renamed a column.
    const bool fixes = m_pending && m_pending->offersFix();
    for (auto& [id, mark] : marks)
        mark.offersFix = mark.offersFix && fixes;
    if (m_temporalState.mode == CanvasTemporalState::Mode::timelineEdit && m_session) {
        // The problems the inserted steps would cause show on their nodes;
        // the nodes stay inert, during a conflict raised by the edit too.
        const auto& impacts = m_pending ? m_pending->remainingImpacts : m_session->currentImpacts;
        for (const auto& [id, impact] : impactsByNode(*m_graph, *flow, impacts)) {
            NodeMark& mark = marks[id];
            mark.impactState = NodeImpactState::impacted;
            mark.impact = impact;
            mark.alpha = 1.0;
            mark.offersFix = m_pending && m_pending->offersFix();
        }
    }
    return marks;
}

FlowDataFramePtr ChangeHistoryEditor::frameState(const GraphNode& node) const
{
    const auto at = resolve(node);
    return at ? truncated(*at->frame, at->index) : nullptr;
}

GraphNodePtr ChangeHistoryEditor::lastNode() const
{
    return m_graph->nodes().empty() ? nullptr : m_graph->nodes().back();
}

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

bool ChangeHistoryEditor::applyFlow(const FlowDataFramePtr& flow, const FlowDataFramePtr& replacing, const QString& actionName)
{
    if (!flow)
        return false;
    m_ownFlow = flow;
    m_host.writeFlow(flow);
    if (m_host.liveFlow() != flow)
        return false; // not written: nothing to undo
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
    m_checker.check(m_host.document(), {m_host.liveFlow()},
        [removing](const std::vector<FlowDataFramePtr>& flows, const std::vector<SourceSchemas>& schemas) {
            ImpactCheckAnswer answer;
            answer.baseline = NodeImpactAnalyzer::validatePipeline(*flows[0], schemas[0]);
            answer.newImpacts = impactsNotInBaseline(
                NodeImpactAnalyzer::analyzeRemovalImpactRecursive(*flows[0], removing, schemas[0]), answer.baseline);
            return answer;
        },
        [self, node, revision](const ImpactCheckAnswer& answer) {
            if (!self || revision != self->m_revision)
                return; // the flow moved on while it was checked
            const auto now = self->resolve(*node);
            if (!now || !now->index)
                return self->staleNode("Delete aborted: node no longer exists in the live flow — rebuilding canvas");
            if (!answer.verified) {
                if (self->m_host.confirmUnverifiedImpacts() && self)
                    self->performDelete(node, *now);
                return;
            }
            if (answer.newImpacts.empty())
                return self->performDelete(node, *now);
            PendingConflictResolution pending;
            pending.kind = PendingConflictResolution::Kind::deletion;
            pending.targetFrameId = now->frame->id();
            pending.workingTransforms = without(now->frame->transforms(), *now->index);
            pending.baselineImpacts = answer.baseline;
            pending.changedNode = node;
            pending.actionVerb = tr("Deleting");
            pending.cancelTitle = tr("Cancel");
            self->enterConflict(std::move(pending), answer.newImpacts);
        });
}

void ChangeHistoryEditor::performDelete(const GraphNodePtr& node, const Resolved& at)
{
    if (!at.index)
        return;
    const FlowDataFramePtr live = m_host.liveFlow();
    const FlowDataFramePtr holding = withSteps(*at.frame, without(at.frame->transforms(), *at.index));
    // What the node was, before it goes from the graph.
    const QVariantMap properties = changeHistoryEventProperties(m_graph.get(), node.get(), live.get(), {{"had_impacts", false}});
    if (!applyFlow(flowReplacingFrame(live, at.frame->id(), holding), live, tr("Delete Transform")))
        return;
    if (const Document* document = m_host.document())
        document->services().track(QString::fromUtf8(ChangeHistoryEvents::nodeDeleted), properties);
}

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
    const auto removed = static_cast<qlonglong>(m_graph->nodes().size() - upstreamNodeIds(*m_graph, *node).size());
    const QVariantMap properties = changeHistoryEventProperties(m_graph.get(), node.get(), live.get(), {{"removed_node_count", removed}});
    if (applyFlow(state, live, tr("Rollback Change")))
        if (const Document* document = m_host.document())
            document->services().track(QString::fromUtf8(ChangeHistoryEvents::nodeRolledBack), properties);
}

FlowDataFramePtr ChangeHistoryEditor::flowForNewFrame(const GraphNodePtr& node, const std::string& name)
{
    const auto first = name.find_first_not_of(" \t\r\n");
    if (!node || first == std::string::npos)
        return nullptr;
    const auto last = name.find_last_not_of(" \t\r\n");
    const auto at = resolve(*node);
    if (!at) {
        staleNode("Create frame aborted: node no longer exists in the live flow — rebuilding canvas");
        return nullptr;
    }
    FlowDataFramePtr state = truncated(*at->frame, at->index);
    state->setId(Uuid::random());
    state->setName(name.substr(first, last - first + 1));
    return state;
}

void ChangeHistoryEditor::saveEdit(const GraphNodePtr& node, const AnyTransform& replacement)
{
    if (!node)
        return;
    const auto at = resolve(*node);
    if (!at || !at->index) {
        std::cout << "[SaveEdit] SKIP impact analysis: node unresolved or source node edit" << std::endl;
        return;
    }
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
                std::cout << "[SaveEdit] SKIP impact analysis: source schemas unavailable" << std::endl;
                // Like a deletion, an edit that cannot be checked goes ahead
                // only when the user says so.
                if (self->m_host.confirmUnverifiedImpacts() && self)
                    self->applyTransformEdit(replacement, frameId, transformId);
                return;
            }
            std::cout << "[SaveEdit] Impact analysis returned " << answer.newImpacts.size() << " new impacts ("
                      << answer.baseline.size() << " baseline)" << std::endl;
            if (answer.newImpacts.empty())
                return self->applyTransformEdit(replacement, frameId, transformId);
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
            edited.setId(old.id());
            const auto* before = old.as<RenameColumnTransform>();
            const auto* after = edited.as<RenameColumnTransform>();
            if (before && after && before->newName != after->newName)
                pending.columnMapping = std::pair(before->newName, after->newName);
            pending.workingTransforms[*now->index] = edited;
            pending.editedTransformId = transformId;
            pending.replacement = edited;
            pending.baselineImpacts = answer.baseline;
            pending.changedNode = node;
            pending.actionVerb = tr("Editing");
            pending.cancelTitle = tr("Cancel");
            self->enterConflict(std::move(pending), answer.newImpacts);
        });
}

void ChangeHistoryEditor::applyTransformEdit(const AnyTransform& replacement, const Uuid& frameId, const Uuid& transformId)
{
    const FlowDataFramePtr live = m_host.liveFlow();
    FlowDataFramePtr holding = live ? live->findFrame(frameId) : nullptr;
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
            {{"transform_type", rawName(step.transformType())}, {"transform_index", index}, {"had_impacts", false}}, false);
}

// --- Conflict resolution -----------------------------------------------------

void ChangeHistoryEditor::enterConflict(PendingConflictResolution pending, const std::vector<NodeImpact>& impacts)
{
    FlowDataFramePtr live = m_host.liveFlow();
    pending.remainingImpacts = impacts;
    const bool timeline = pending.kind == PendingConflictResolution::Kind::insertion
        || pending.kind == PendingConflictResolution::Kind::sourceReplacement;
    if (!timeline) {
        CanvasTemporalState state;
        state.mode = CanvasTemporalState::Mode::downstreamConflictResolution;
        state.changedNode = pending.changedNode;
        state.impacts = impacts;
        state.isEdit = pending.kind == PendingConflictResolution::Kind::edit;
        if (live)
            for (const auto& [id, impact] : impactsByNode(*m_graph, *live, impacts))
                state.impactedIds.insert(id);
        m_temporalState = std::move(state);
    }
    const bool deletion = pending.kind == PendingConflictResolution::Kind::deletion;
    track(ChangeHistoryEvents::conflictResolutionEntered, pending.changedNode.get(),
        {{"source_action", pending.sourceAction()}, {"impact_count", qlonglong(impacts.size())}});
    m_pending = std::move(pending);
    if (deletion) {
        // Undo of entering a deletion's resolution closes it and offers the
        // redo that reopens it; the entries go when the resolution ends, so
        // none outlives it.
        m_conflictToken = std::make_shared<int>(0);
        registerConflictEntryUndo(*m_pending, m_temporalState);
    }
    emit marksChanged();
    emit conflictChanged();
}

void ChangeHistoryEditor::registerConflictEntryUndo(const PendingConflictResolution& pending, const CanvasTemporalState& state)
{
    QPointer<ChangeHistoryEditor> self(this);
    // The closures keep the token alive, so its address names their entries
    // for as long as they exist.
    const std::shared_ptr<int> token = m_conflictToken;
    m_undo.registerUndo(token.get(), [self, token, pending, state] {
        if (!self || !self->m_pending)
            return;
        self->m_checker.cancel();
        self->m_pending.reset();
        self->setTemporalState({});
        emit self->conflictChanged();
        self->m_undo.registerUndo(token.get(), [self, token, pending, state] {
            if (self)
                self->reenterDeletionConflict(pending, state);
        });
        self->m_undo.setActionName(tr("Delete Transform").toStdString());
    });
    m_undo.setActionName(tr("Delete Transform").toStdString());
}

void ChangeHistoryEditor::reenterDeletionConflict(const PendingConflictResolution& pending, const CanvasTemporalState& state)
{
    if (m_pending || m_session)
        return;
    if (!resolvedFlow(pending)) {
        diagnostic("Redo aborted: target frame no longer exists in the live flow");
        return;
    }
    m_pending = pending;
    m_temporalState = state;
    registerConflictEntryUndo(pending, state);
    // The graph may have been rebuilt since: the marks find their nodes again.
    rebuildGraph();
    emit marksChanged();
    emit conflictChanged();
}

void ChangeHistoryEditor::endConflict()
{
    if (m_conflictToken) {
        if (!m_undo.isUndoing())
            m_undo.removeAllActions(m_conflictToken.get());
        m_conflictToken.reset();
    }
    m_pending.reset();
    emit conflictChanged();
}

FlowDataFramePtr ChangeHistoryEditor::resolvedFlow(const PendingConflictResolution& pending) const
{
    const FlowDataFramePtr live = m_host.liveFlow();
    FlowDataFramePtr target = live ? live->findFrame(pending.targetFrameId) : nullptr;
    if (!target)
        return nullptr;
    const AnyFlowSource& source = pending.replacementSource ? pending.replacementSource->source() : target->source();
    return flowReplacingFrame(
        live, target->id(), FlowDataFrame::make(target->id(), target->name(), source, pending.workingTransforms));
}

void ChangeHistoryEditor::commitConflictResolution()
{
    if (!m_pending)
        return;
    const FlowDataFramePtr resolved = resolvedFlow(*m_pending);
    if (!resolved) {
        diagnostic("Commit aborted: target frame no longer exists in the live flow");
        endConflict();
        if (m_session)
            endTimelineEdit();
        setTemporalState({});
        emit notice(tr("History changed — edit session cancelled"));
        return rebuildGraph();
    }
    const std::vector<NodeImpact> baseline = m_pending->baselineImpacts;
    const uint64_t revision = m_revision;
    QPointer<ChangeHistoryEditor> self(this);
    m_checker.check(m_host.document(), {resolved},
        [baseline](const std::vector<FlowDataFramePtr>& flows, const std::vector<SourceSchemas>& schemas) {
            ImpactCheckAnswer answer;
            answer.newImpacts = impactsNotInBaseline(NodeImpactAnalyzer::validatePipeline(*flows[0], schemas[0]), baseline);
            return answer;
        },
        [self, resolved, revision](const ImpactCheckAnswer& answer) {
            if (!self || revision != self->m_revision || !self->m_pending)
                return;
            if (answer.verified && !answer.newImpacts.empty()) {
                diagnostic("Commit blocked: " + std::to_string(answer.newImpacts.size()) + " unresolved impacts remain");
                emit self->notice(tr("Commit cancelled — unresolved impacts remain"));
                return;
            }
            const FlowDataFramePtr live = self->m_host.liveFlow();
            const PendingConflictResolution pending = *self->m_pending;
            const std::optional<TimelineEditSession> session = self->m_session;
            self->endConflict();
            if (self->m_session)
                self->endTimelineEdit();
            self->setTemporalState({});
            if (!self->applyFlow(resolved, live, tr("Resolve Conflicts")))
                return;
            self->trackCommittedResolution(pending, session, live);
            if (self && self->lastNode())
                emit self->selectionRequested(self->lastNode());
        });
}

void ChangeHistoryEditor::trackCommittedResolution(
    const PendingConflictResolution& pending, const std::optional<TimelineEditSession>& session, const FlowDataFramePtr& before) const
{
    const std::optional<TransformType> replacementType
        = pending.replacement ? std::optional(pending.replacement->transformType()) : std::nullopt;
    track(ChangeHistoryEvents::conflictResolutionCommitted, nullptr,
        conflictResolutionProperties(pending.kind == PendingConflictResolution::Kind::deletion, pending.editedTransformId.has_value(), replacementType));
    switch (pending.kind) {
    case PendingConflictResolution::Kind::deletion:
        track(ChangeHistoryEvents::nodeDeleted, nullptr, {{"had_impacts", true}});
        break;
    case PendingConflictResolution::Kind::edit: {
        QVariantMap own {{"had_impacts", true}};
        if (replacementType)
            own.insert("transform_type", rawName(*replacementType));
        track(ChangeHistoryEvents::nodeEdited, nullptr, own);
        break;
    }
    case PendingConflictResolution::Kind::insertion:
    case PendingConflictResolution::Kind::sourceReplacement:
        if (const Document* document = m_host.document(); document && session && session->insertionNode) {
            // The node's step is read in the flow the commit replaced.
            document->services().track(QString::fromUtf8(ChangeHistoryEvents::timelineEditCommitted),
                changeHistoryEventProperties(m_graph.get(), session->insertionNode.get(), before.get(),
                    timelineCommitProperties(*session, true)));
        }
        break;
    }
}

void ChangeHistoryEditor::cancelConflictResolution()
{
    m_checker.cancel();
    if (m_pending) {
        const std::optional<TransformType> replacementType
            = m_pending->replacement ? std::optional(m_pending->replacement->transformType()) : std::nullopt;
        track(ChangeHistoryEvents::conflictResolutionCancelled, nullptr,
            conflictResolutionProperties(m_pending->kind == PendingConflictResolution::Kind::deletion,
                m_pending->editedTransformId.has_value(), replacementType));
    }
    if (!m_pending) {
        // An undo of a resolution that already ended: nothing is open.
        if (!m_session)
            setTemporalState({});
        return;
    }
    endConflict();
    if (m_session) {
        // Back into the open timeline edit, as it was.
        m_session->replacementSource.reset();
        showTimelineMode();
        syncInsertedTransforms();
        return;
    }
    setTemporalState({});
}

void ChangeHistoryEditor::applyQuickFix(const std::vector<NodeImpact>& impacts)
{
    if (!m_pending || !m_pending->columnMapping)
        return;
    track(ChangeHistoryEvents::quickFixApplied, nullptr, {{"fixed_impact_count", qlonglong(impacts.size())}});
    const std::string target = m_pending->targetFrameId.toString();
    std::set<int64_t> indices;
    for (const NodeImpact& impact : impacts)
        if (impact.nodeIdentifier().frameId() == target)
            indices.insert(impact.nodeIdentifier().transformIndex());
    const auto& [oldName, newName] = *m_pending->columnMapping;
    std::vector<AnyTransform>& steps = m_pending->workingTransforms;
    std::set<int64_t> fixing;
    for (const int64_t index : indices)
        if (const int64_t working = m_pending->workingIndex(index); working >= 0 && working < static_cast<int64_t>(steps.size()))
            fixing.insert(working);
    if (fixing.empty())
        return refreshConflictResolution();
    // The rename is carried through the steps on the way to each fixed one
    // too: a step that passes over a name it lacks (a keep or delete list)
    // breaks nothing itself, yet drops the column a later step reads. The
    // carrying stops where a step gives a column the old name again.
    const int64_t first = std::min(m_pending->firstStepAfterChange().value_or(*fixing.begin()), *fixing.begin());
    for (int64_t i = first; i <= *fixing.rbegin(); ++i) {
        AnyTransform& step = steps[static_cast<size_t>(i)];
        step = renamingColumn(step, oldName, newName);
        const auto* rename = step.as<RenameColumnTransform>();
        const auto* custom = step.as<CustomColumnTransform>();
        if ((rename && rename->newName == oldName) || (custom && custom->name == oldName))
            break;
    }
    refreshConflictResolution();
}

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
    const std::optional<std::string> expression
        = VornColumnExpression::replacingColumnReference(custom->expression, oldName, newName);
    if (!expression)
        return renamed;
    CustomColumnTransform rewritten = *renamed.as<CustomColumnTransform>();
    rewritten.expression = *expression;
    AnyTransform fixed(rewritten);
    fixed.setId(step.id());
    return fixed;
}

void ChangeHistoryEditor::refreshConflictResolution()
{
    if (!m_pending)
        return;
    const FlowDataFramePtr resolved = resolvedFlow(*m_pending);
    if (!resolved)
        return;
    const std::vector<NodeImpact> baseline = m_pending->baselineImpacts;
    const uint64_t revision = m_revision;
    QPointer<ChangeHistoryEditor> self(this);
    m_checker.check(m_host.document(), {resolved},
        [baseline](const std::vector<FlowDataFramePtr>& flows, const std::vector<SourceSchemas>& schemas) {
            ImpactCheckAnswer answer;
            answer.newImpacts = impactsNotInBaseline(NodeImpactAnalyzer::validatePipeline(*flows[0], schemas[0]), baseline);
            return answer;
        },
        [self, revision](const ImpactCheckAnswer& answer) {
            if (!self || revision != self->m_revision || !self->m_pending || !answer.verified)
                return;
            std::set<std::string> current;
            for (const NodeImpact& impact : answer.newImpacts)
                current.insert(impactKey(self->m_pending->inAnalysisNumbering(impact)));
            auto& remaining = self->m_pending->remainingImpacts;
            const auto before = remaining.size();
            std::erase_if(remaining, [&](const NodeImpact& impact) { return !current.count(impactKey(impact)); });
            if (remaining.size() == before)
                return;
            // The fixed nodes lose their marks; the state stays until Save.
            auto& state = self->m_temporalState;
            if (state.mode == CanvasTemporalState::Mode::downstreamConflictResolution) {
                state.impacts = remaining;
                state.impactedIds.clear();
                if (FlowDataFramePtr live = self->m_host.liveFlow())
                    for (const auto& [id, impact] : impactsByNode(*self->m_graph, *live, remaining))
                        state.impactedIds.insert(id);
            }
            emit self->marksChanged();
            emit self->conflictChanged();
        });
}

// --- Timeline edit -------------------------------------------------------------

std::optional<std::pair<FlowDataFramePtr, size_t>> ChangeHistoryEditor::resolveAnchor(const TimelineEditSession& session) const
{
    const FlowDataFramePtr live = m_host.liveFlow();
    FlowDataFramePtr frame = live ? live->findFrame(session.targetFrameId) : nullptr;
    if (!frame)
        return std::nullopt;
    if (!session.anchor.afterTransformId)
        return std::pair(frame, size_t {0});
    const auto& steps = frame->transforms();
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const AnyTransform& step) { return step.id() == *session.anchor.afterTransformId; });
    if (found == steps.end())
        return std::nullopt;
    return std::pair(frame, static_cast<size_t>(found - steps.begin()) + 1);
}

bool ChangeHistoryEditor::beginTimelineEdit(const GraphNodePtr& node)
{
    // One edit at a time, and none while a conflict is being resolved.
    if (!node || !node->reference || m_session || m_pending)
        return false;
    const auto at = resolve(*node);
    if (!at) {
        staleNode("Timeline edit aborted: node no longer exists in the live flow — rebuilding canvas");
        return false;
    }
    TimelineEditSession session;
    session.targetFrameId = at->frame->id();
    if (at->index) {
        session.anchor.afterTransformId = at->frame->transforms()[*at->index].id();
        session.seededPrefixCount = *at->index + 1;
    }
    const auto& steps = at->frame->transforms();
    session.editingFlow = FlowDataFrame::make(Uuid::random(), at->frame->name(), at->frame->source(),
        std::vector<AnyTransform>(steps.begin(), steps.begin() + static_cast<long>(session.seededPrefixCount)));
    session.insertionNode = node;
    track(ChangeHistoryEvents::timelineEditStarted, node.get(), {{"insertion_index", qlonglong(session.seededPrefixCount)}});
    m_session = std::move(session);
    showTimelineMode();
    emit timelineEditChanged();
    return true;
}

void ChangeHistoryEditor::showTimelineMode()
{
    if (!m_session)
        return;
    QPointer<ChangeHistoryEditor> self(this);
    bool first = true;
    // Every step the user adds in the editing frame is a step to insert;
    // the value current when subscribing is not news.
    m_editingObserver = m_session->editingFlow->subscribeTransforms([self, first](const std::vector<AnyTransform>&) mutable {
        if (std::exchange(first, false))
            return;
        postToMain(self.data(), [self] {
            if (self)
                self->syncInsertedTransforms();
        });
    });
    CanvasTemporalState state;
    state.mode = CanvasTemporalState::Mode::timelineEdit;
    state.insertionNode = m_session->insertionNode;
    setTemporalState(std::move(state));
}

void ChangeHistoryEditor::setEditingFlow(const FlowDataFramePtr& flow)
{
    if (!m_session || !flow || flow == m_session->editingFlow)
        return;
    m_undo.removeAllActions(m_session->editingFlow.get());
    m_session->editingFlow = flow;
    if (!m_pending && !m_session->replacementSource)
        showTimelineMode();
    syncInsertedTransforms();
}

void ChangeHistoryEditor::syncInsertedTransforms()
{
    if (!m_session || m_session->replacementSource)
        return;
    const auto& steps = m_session->editingFlow->transforms();
    m_session->insertedTransforms.assign(
        steps.begin() + static_cast<long>(std::min(m_session->seededPrefixCount, steps.size())), steps.end());
    emit timelineEditChanged();
    analyzeTimelineEdit();
}

FlowDataFramePtr ChangeHistoryEditor::replacementCandidate(const TimelineEditSession& session, const FlowDataFrame& target, size_t index) const
{
    const auto& steps = target.transforms();
    return FlowDataFrame::make(target.id(), target.name(), session.replacementSource->source(),
        std::vector<AnyTransform>(steps.begin() + static_cast<long>(std::min(index, steps.size())), steps.end()));
}

void ChangeHistoryEditor::analyzeTimelineEdit()
{
    if (!m_session)
        return;
    const auto clear = [this] {
        m_checker.cancel();
        m_session->currentImpacts.clear();
        emit timelineEditChanged();
        emit marksChanged();
    };
    const auto anchor = resolveAnchor(*m_session);
    const bool replacing = m_session->replacementSource != nullptr;
    if (!replacing && m_session->insertedTransforms.empty())
        return clear();
    if (!anchor) {
        diagnostic("Timeline edit analysis skipped: insertion anchor no longer resolves");
        return clear();
    }
    const auto& [target, index] = *anchor;
    const FlowDataFramePtr live = m_host.liveFlow();
    std::vector<FlowDataFramePtr> flows {live};
    ImpactChecker::Analysis analysis;
    if (replacing) {
        if (index >= target->transforms().size())
            return clear(); // nothing stays on top of the query
        flows.push_back(flowReplacingFrame(live, target->id(), replacementCandidate(*m_session, *target, index)));
        analysis = [](const std::vector<FlowDataFramePtr>& snapshots, const std::vector<SourceSchemas>& schemas) {
            ImpactCheckAnswer answer;
            answer.baseline = NodeImpactAnalyzer::validatePipeline(*snapshots[0], schemas[0]);
            answer.newImpacts = impactsNotInBaseline(NodeImpactAnalyzer::validatePipeline(*snapshots[1], schemas[1]), answer.baseline);
            return answer;
        };
    } else {
        analysis = [frameId = target->id().toString(), after = static_cast<int64_t>(index) - 1,
                       inserted = m_session->insertedTransforms](
                       const std::vector<FlowDataFramePtr>& snapshots, const std::vector<SourceSchemas>& schemas) {
            ImpactCheckAnswer answer;
            answer.baseline = NodeImpactAnalyzer::validatePipeline(*snapshots[0], schemas[0]);
            answer.newImpacts = impactsNotInBaseline(
                NodeImpactAnalyzer::analyzeInsertImpactRecursive(*snapshots[0], frameId, after, inserted, schemas[0]), answer.baseline);
            return answer;
        };
    }
    const uint64_t revision = m_revision;
    QPointer<ChangeHistoryEditor> self(this);
    m_checker.check(m_host.document(), flows, std::move(analysis), [self, revision](const ImpactCheckAnswer& answer) {
        if (!self || revision != self->m_revision || !self->m_session)
            return;
        self->m_session->currentImpacts = answer.newImpacts;
        emit self->timelineEditChanged();
        emit self->marksChanged();
    });
}

void ChangeHistoryEditor::commitTimelineEdit()
{
    if (!m_session || m_pending)
        return;
    if (m_session->replacementSource)
        return commitSourceReplacement();
    const auto anchor = resolveAnchor(*m_session);
    if (!anchor) {
        diagnostic("Timeline edit cancelled: insertion anchor no longer resolves");
        return cancelTimelineEdit();
    }
    if (m_session->insertedTransforms.empty()) {
        // Nothing to insert: the edit closes, leaving no undo entry and
        // reporting no commit.
        const GraphNodePtr insertion = m_session->insertionNode;
        endTimelineEdit();
        for (const GraphNodePtr& candidate : m_graph->nodes())
            if (insertion && candidate->reference == insertion->reference)
                emit selectionRequested(candidate);
        return;
    }
    const auto& [target, index] = *anchor;
    const uint64_t revision = m_revision;
    QPointer<ChangeHistoryEditor> self(this);
    m_checker.check(m_host.document(), {m_host.liveFlow()},
        [frameId = target->id().toString(), after = static_cast<int64_t>(index) - 1, inserted = m_session->insertedTransforms](
            const std::vector<FlowDataFramePtr>& snapshots, const std::vector<SourceSchemas>& schemas) {
            ImpactCheckAnswer answer;
            answer.baseline = NodeImpactAnalyzer::validatePipeline(*snapshots[0], schemas[0]);
            answer.newImpacts = impactsNotInBaseline(
                NodeImpactAnalyzer::analyzeInsertImpactRecursive(*snapshots[0], frameId, after, inserted, schemas[0]), answer.baseline);
            return answer;
        },
        [self, revision](const ImpactCheckAnswer& answer) {
            if (!self || revision != self->m_revision || !self->m_session)
                return;
            const TimelineEditSession session = *self->m_session;
            if (!answer.verified) {
                if (!self->m_host.confirmUnverifiedImpacts() || !self)
                    return;
            } else if (!answer.newImpacts.empty()) {
                const auto now = self->resolveAnchor(session);
                if (!now)
                    return;
                PendingConflictResolution pending;
                pending.kind = PendingConflictResolution::Kind::insertion;
                pending.targetFrameId = session.targetFrameId;
                pending.workingTransforms = now->first->insertingTransforms(session.insertedTransforms, static_cast<long>(now->second))->transforms();
                pending.insertion = PendingConflictResolution::Insertion{
                    static_cast<int64_t>(now->second) - 1, static_cast<int64_t>(session.insertedTransforms.size())};
                // An inserted rename leaves the later steps reading the old
                // name: the fix carries them over to the new one.
                for (const AnyTransform& step : session.insertedTransforms)
                    if (const auto* rename = step.as<RenameColumnTransform>())
                        pending.columnMapping = std::pair(rename->oldName, rename->newName);
                pending.baselineImpacts = answer.baseline;
                pending.changedNode = session.insertionNode;
                pending.changedTitle = insertedStepsTitle(session.insertedTransforms);
                pending.actionVerb = tr("Inserting");
                pending.cancelTitle = tr("Back");
                self->m_editingObserver.reset();
                return self->enterConflict(std::move(pending), answer.newImpacts);
            }
            self->m_host.playCommitAnimation([self, session] {
                if (self)
                    self->insertTimelineTransforms(session);
            });
        });
}

void ChangeHistoryEditor::insertTimelineTransforms(const TimelineEditSession& session)
{
    commitTimelineEdit(session, "Timeline edit cancelled: insertion anchor vanished during commit animation",
        tr("Insert Transforms"), [&](const FlowDataFrame& target, size_t index) {
            return target.insertingTransforms(session.insertedTransforms, static_cast<long>(index));
        },
        timelineCommitProperties(session, false));
}

QVariantMap ChangeHistoryEditor::timelineCommitProperties(const TimelineEditSession& session, bool hadImpacts) const
{
    if (session.replacementSource)
        return {{"inserted_count", qlonglong(1)}, {"source_replacement", true}, {"had_impacts", hadImpacts}};
    QStringList types;
    for (const AnyTransform& step : session.insertedTransforms)
        types << rawName(step.transformType());
    QVariantMap properties {{"inserted_count", qlonglong(session.insertedTransforms.size())}, {"inserted_transform_types", types},
        {"had_impacts", hadImpacts}};
    if (hadImpacts)
        properties.insert("source_replacement", false);
    return properties;
}

void ChangeHistoryEditor::commitTimelineEdit(const TimelineEditSession& session, const char* vanishedDiagnostic,
    const QString& actionName, const std::function<FlowDataFramePtr(const FlowDataFrame& target, size_t index)>& edited,
    const QVariantMap& committedProperties)
{
    const auto anchor = resolveAnchor(session);
    if (!anchor) {
        diagnostic(vanishedDiagnostic);
        endTimelineEdit();
        return rebuildGraph();
    }
    const FlowDataFramePtr live = m_host.liveFlow();
    const FlowDataFramePtr target = edited(*anchor->first, anchor->second);
    const QVariantMap properties = changeHistoryEventProperties(m_graph.get(), session.insertionNode.get(), live.get(), committedProperties);
    endTimelineEdit();
    if (!applyFlow(flowReplacingFrame(live, session.targetFrameId, target), live, actionName))
        return;
    if (const Document* document = m_host.document())
        document->services().track(QString::fromUtf8(ChangeHistoryEvents::timelineEditCommitted), properties);
    if (lastNode())
        emit selectionRequested(lastNode());
}

void ChangeHistoryEditor::cancelTimelineEdit()
{
    if (!m_session)
        return;
    const GraphNodePtr insertion = m_session->insertionNode;
    track(ChangeHistoryEvents::timelineEditCancelled, insertion.get(),
        {{"inserted_count", qlonglong(m_session->replacementSource ? 1 : m_session->insertedTransforms.size())}});
    endTimelineEdit();
    // The insertion node's graph may have been rebuilt meanwhile: select the
    // node that stands for the same thing now.
    for (const GraphNodePtr& node : m_graph->nodes())
        if (insertion && node->reference == insertion->reference)
            return emit selectionRequested(node);
}

void ChangeHistoryEditor::endTimelineEdit()
{
    if (!m_session)
        return;
    // Edits made in the editing frame are undone on this page's stack; they
    // go with the edit, so none outlives its frame.
    m_undo.removeAllActions(m_session->editingFlow.get());
    m_editingObserver.reset();
    m_checker.cancel();
    m_session.reset();
    setTemporalState({});
    emit timelineEditChanged();
}

bool ChangeHistoryEditor::applyTimelineEditQuery(const FlowDataFramePtr& queryFrame)
{
    if (!m_session || !queryFrame || m_pending)
        return false;
    m_editingObserver.reset();
    m_session->insertedTransforms.clear();
    // The applied query keeps its own identity: a copy with a fresh id, so
    // no two frames of the document share one; so does the frame it reads
    // as the edited frame's former self.
    const FlowDataFramePtr query = queryReadingItselfUnderNewId(queryFrame, m_session->targetFrameId);
    m_session->replacementSource = FlowDataFrame::make(Uuid::random(), query->name(), query->source());
    emit timelineEditChanged();
    analyzeTimelineEdit();
    return true;
}

std::map<Uuid, FlowDataFramePtr> ChangeHistoryEditor::frameResolutionOverrides() const
{
    if (!m_session)
        return {};
    return {{m_session->targetFrameId, m_session->editingFlow}};
}

void ChangeHistoryEditor::commitSourceReplacement()
{
    const auto anchor = resolveAnchor(*m_session);
    if (!anchor) {
        diagnostic("Source replacement cancelled: insertion anchor no longer resolves");
        return cancelTimelineEdit();
    }
    const auto& [target, index] = *anchor;
    const TimelineEditSession session = *m_session;
    QPointer<ChangeHistoryEditor> self(this);
    const auto animate = [self, session] {
        self->m_host.playCommitAnimation([self, session] {
            if (self)
                self->replaceTimelineSource(session);
        });
    };
    if (index >= target->transforms().size())
        return animate(); // no later step to break
    const FlowDataFramePtr live = m_host.liveFlow();
    const FlowDataFramePtr replaced = flowReplacingFrame(live, target->id(), replacementCandidate(session, *target, index));
    const uint64_t revision = m_revision;
    m_checker.check(m_host.document(), {live, replaced},
        [](const std::vector<FlowDataFramePtr>& snapshots, const std::vector<SourceSchemas>& schemas) {
            ImpactCheckAnswer answer;
            answer.baseline = NodeImpactAnalyzer::validatePipeline(*snapshots[0], schemas[0]);
            answer.newImpacts = impactsNotInBaseline(NodeImpactAnalyzer::validatePipeline(*snapshots[1], schemas[1]), answer.baseline);
            return answer;
        },
        [self, revision, animate, index](const ImpactCheckAnswer& answer) {
            if (!self || revision != self->m_revision || !self->m_session)
                return;
            if (!answer.verified) {
                if (self->m_host.confirmUnverifiedImpacts() && self)
                    animate();
                return;
            }
            if (answer.newImpacts.empty())
                return animate();
            const TimelineEditSession& open = *self->m_session;
            const auto now = self->resolveAnchor(open);
            if (!now)
                return;
            const auto& steps = now->first->transforms();
            PendingConflictResolution pending;
            pending.kind = PendingConflictResolution::Kind::sourceReplacement;
            pending.targetFrameId = open.targetFrameId;
            pending.workingTransforms.assign(steps.begin() + static_cast<long>(std::min(index, steps.size())), steps.end());
            pending.replacementSource = open.replacementSource;
            pending.baselineImpacts = answer.baseline;
            pending.changedNode = open.insertionNode;
            pending.actionVerb = tr("Applying query");
            pending.cancelTitle = tr("Back");
            self->enterConflict(std::move(pending), answer.newImpacts);
        });
}

void ChangeHistoryEditor::replaceTimelineSource(const TimelineEditSession& session)
{
    commitTimelineEdit(session, "Source replacement cancelled: insertion anchor vanished during commit animation",
        tr("Apply Query"), [&](const FlowDataFrame& target, size_t index) {
            return replacementCandidate(session, target, index);
        },
        timelineCommitProperties(session, false));
}

} // namespace vorn
