/*
 * Carries one pending resolution at a time from its entry through quick fixes to a commit or a
 * cancel. resolvedFlow rebuilds the live flow around the pending working steps, and commit and
 * refresh both have the editor's checker compare that flow's problems with those known before the
 * change. The answers arrive later, so each callback first checks that the editor still exists,
 * that its revision is the same and that a resolution is still pending. A deletion also has undo
 * and redo entries keyed by a token, whose lifetime differs from that of the pending resolution.
 */
#include "ConflictResolver.h"

#include "TimelineEditor.h"
#include "TransformTypeName.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryAnalytics.h"
#include "VornTrevani/ChangeHistory/FlowReferences.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentServices.h"

#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>

#include <QPointer>

#include <algorithm>
#include <set>

namespace vorn {

namespace {

// The problems of the resolved flow that the baseline did not have.
ImpactChecker::Analysis problemsNotIn(std::vector<NodeImpact> baseline)
{
    // The baseline moves into the closure because the analysis runs after this function has
    // returned. Index 0 is valid because commit and refresh each hand the checker exactly one
    // flow.
    return [baseline = std::move(baseline)](const std::vector<FlowDataFramePtr>& flows, const std::vector<SourceSchemas>& schemas) {
        ImpactCheckAnswer answer;
        answer.newImpacts = impactsNotInBaseline(NodeImpactAnalyzer::validatePipeline(*flows[0], schemas[0]), baseline);
        return answer;
    };
}

} // namespace

ConflictResolver::ConflictResolver(ChangeHistoryEditor& editor)
    : m_editor(editor)
{
}

void ConflictResolver::enter(PendingConflictResolution pending, const std::vector<NodeImpact>& impacts)
{
    FlowDataFramePtr live = m_editor.m_host.liveFlow();
    // Starts as the full list; refresh only ever takes impacts out of it.
    pending.remainingImpacts = impacts;
    // These two kinds leave the editor's temporal state as it is, while a deletion or an edit
    // replaces it with the conflict state below.
    const bool timeline = pending.kind == PendingConflictResolution::Kind::insertion
        || pending.kind == PendingConflictResolution::Kind::sourceReplacement;
    if (!timeline) {
        CanvasTemporalState state;
        state.mode = CanvasTemporalState::Mode::downstreamConflictResolution;
        state.changedNode = pending.changedNode;
        state.impacts = impacts;
        state.isEdit = pending.kind == PendingConflictResolution::Kind::edit;
        // Without a live flow the conflict mode is still set, but no node is marked as impacted.
        if (live)
            for (const auto& [id, impact] : impactsByNode(*m_editor.m_graph, *live, impacts))
                state.impactedIds.insert(id);
        m_editor.m_temporalState = std::move(state);
    }
    // Read now, because pending is moved from a few lines below; the tracking call needs it before
    // the move as well.
    const bool deletion = pending.kind == PendingConflictResolution::Kind::deletion;
    m_editor.track(ChangeHistoryEvents::conflictResolutionEntered, pending.changedNode.get(),
        {{"source_action", pending.sourceAction()}, {"impact_count", qlonglong(impacts.size())}});
    m_pending = std::move(pending);
    if (deletion) {
        // Undo of entering a deletion's resolution closes it and offers the
        // redo that reopens it; the entries go when the resolution ends, so
        // none outlives it.
        m_token = std::make_shared<int>(0);
        registerEntryUndo(*m_pending, m_editor.m_temporalState);
    }
    // The signals go out last, so their receivers find the pending resolution, the state and the
    // undo entry already in place.
    emit m_editor.marksChanged();
    emit m_editor.conflictChanged();
}

// Registers an undo that closes the resolution and, while it runs, registers the redo that opens
// it again. Both closures hold their own copies of pending and state, since the members are
// cleared in between, and a guarded pointer, since the editor may be gone when they run.
void ConflictResolver::registerEntryUndo(const PendingConflictResolution& pending, const CanvasTemporalState& state)
{
    QPointer<ChangeHistoryEditor> self(&m_editor);
    // The closures keep the token alive, so its address names their entries
    // for as long as they exist.
    const std::shared_ptr<int> token = m_token;
    m_editor.m_undo.registerUndo(token.get(), [self, token, pending, state] {
        // If the resolution has already ended there is nothing to close, and no redo is offered
        // either.
        if (!self || !self->m_conflicts->m_pending)
            return;
        // A check still running was asked for the resolution being closed, so its answer is
        // dropped.
        self->m_checker.cancel();
        // Resets the member directly instead of calling end(), which would drop m_token too. The
        // token has to stay so that forgetClosedDeletion can find the redo and remove it.
        self->m_conflicts->m_pending.reset();
        self->setTemporalState({});
        emit self->conflictChanged();
        self->m_undo.registerUndo(token.get(), [self, token, pending, state] {
            if (self)
                self->m_conflicts->reenterDeletion(pending, state);
        });
        self->m_undo.setActionName(ChangeHistoryEditor::tr("Delete Transform").toStdString());
    });
    m_editor.m_undo.setActionName(ChangeHistoryEditor::tr("Delete Transform").toStdString());
}

void ConflictResolver::reenterDeletion(const PendingConflictResolution& pending, const CanvasTemporalState& state)
{
    // One resolution at a time: with another one or a timeline edit open, the redo does nothing.
    if (m_pending || m_editor.m_timeline->session())
        return;
    // The flow built here is thrown away; it only shows that the target frame can still be
    // replaced.
    if (!resolvedFlow(pending)) {
        ChangeHistoryEditor::diagnostic("Redo aborted: target frame no longer exists in the live flow");
        return;
    }
    // Pending and state go in before the graph is rebuilt, because the rebuild looks up the nodes
    // they refer to.
    m_pending = pending;
    m_editor.m_temporalState = state;
    // Uses the token kept since the undo, so the new entry can be removed under the same key.
    registerEntryUndo(pending, state);
    // The graph may have been rebuilt since: the marks find their nodes again.
    m_editor.rebuildGraph();
    emit m_editor.marksChanged();
    emit m_editor.conflictChanged();
}

// Leaves the temporal state and the timeline session alone; callers clear or resume those
// themselves.
void ConflictResolver::end()
{
    if (m_token) {
        // While an undo is running the entries stay, and only this reference to the token goes.
        if (!m_editor.m_undo.isUndoing())
            m_editor.m_undo.removeAllActions(m_token.get());
        m_token.reset();
    }
    m_pending.reset();
    emit m_editor.conflictChanged();
}

void ConflictResolver::forgetClosedDeletion()
{
    // The token alone tells whether entries exist, and m_pending is not touched, so this does not
    // close an open resolution.
    if (!m_token)
        return;
    m_editor.m_undo.removeAllActions(m_token.get());
    m_token.reset();
}

// Rebuilds the target frame with its id and name unchanged, the working steps and, if one is
// pending, the replacement source, then puts it into the live flow. Returns null when there is no
// live flow, the frame is gone or the replacement fails, so callers must test the result.
FlowDataFramePtr ConflictResolver::resolvedFlow(const PendingConflictResolution& pending) const
{
    const FlowDataFramePtr live = m_editor.m_host.liveFlow();
    FlowDataFramePtr target = live ? live->findFrame(pending.targetFrameId) : nullptr;
    if (!target)
        return nullptr;
    const AnyFlowSource& source = pending.replacementSource ? pending.replacementSource->source() : target->source();
    return flowReplacingFrame(
        live, target->id(), FlowDataFrame::make(target->id(), target->name(), source, pending.workingTransforms));
}

// Checks the resolved flow once more and applies it only when the answer arrives; until then the
// resolution stays open and can still be cancelled.
void ConflictResolver::commit()
{
    if (!m_pending)
        return;
    const FlowDataFramePtr resolved = resolvedFlow(*m_pending);
    // The frame went away while the resolution was open, so nothing can be saved: the resolution,
    // any timeline edit and the marks all go, and the graph is drawn from the live flow.
    if (!resolved) {
        ChangeHistoryEditor::diagnostic("Commit aborted: target frame no longer exists in the live flow");
        end();
        if (m_editor.m_timeline->session())
            m_editor.m_timeline->end();
        m_editor.setTemporalState({});
        emit m_editor.notice(ChangeHistoryEditor::tr("History changed — edit session cancelled"));
        return m_editor.rebuildGraph();
    }
    const std::vector<NodeImpact> baseline = m_pending->baselineImpacts;
    const uint64_t revision = m_editor.m_revision;
    QPointer<ChangeHistoryEditor> self(&m_editor);
    m_editor.m_checker.check(m_editor.m_host.document(), {resolved},
        problemsNotIn(baseline),
        [self, resolved, revision](const ImpactCheckAnswer& answer) {
            // A changed revision means the flow was built from an outdated state, so applying it
            // would overwrite what came since.
            if (!self || revision != self->m_revision || !self->m_conflicts->m_pending)
                return;
            // Only a verified answer with new problems blocks the save, and the resolution then
            // stays open for further fixes. An unverified answer does not block it.
            if (answer.verified && !answer.newImpacts.empty()) {
                ChangeHistoryEditor::diagnostic(
                    "Commit blocked: " + std::to_string(answer.newImpacts.size()) + " unresolved impacts remain");
                emit self->notice(ChangeHistoryEditor::tr("Commit cancelled — unresolved impacts remain"));
                return;
            }
            // Copies of the flow, the resolution and the session are taken here because the calls
            // below clear them, and the tracking afterwards still needs all three.
            const FlowDataFramePtr live = self->m_host.liveFlow();
            const PendingConflictResolution pending = *self->m_conflicts->m_pending;
            const std::optional<TimelineEditSession> session = self->m_timeline->session();
            self->m_conflicts->end();
            if (self->m_timeline->session())
                self->m_timeline->end();
            self->setTemporalState({});
            if (!self->applyFlow(resolved, live, ChangeHistoryEditor::tr("Resolve Conflicts")))
                return;
            self->m_conflicts->trackCommitted(pending, session, live);
            if (self && self->lastNode())
                emit self->selectionRequested(self->lastNode());
        });
}

// Sends one event common to all kinds, then one for the kind itself. It takes copies as arguments
// because the resolution and the session are already closed when it runs.
void ConflictResolver::trackCommitted(
    const PendingConflictResolution& pending, const std::optional<TimelineEditSession>& session, const FlowDataFramePtr& before) const
{
    const std::optional<TransformType> replacementType
        = pending.replacement ? std::optional(pending.replacement->transformType()) : std::nullopt;
    m_editor.track(ChangeHistoryEvents::conflictResolutionCommitted, nullptr,
        conflictResolutionProperties(pending.kind == PendingConflictResolution::Kind::deletion, pending.editedTransformId.has_value(), replacementType));
    switch (pending.kind) {
    case PendingConflictResolution::Kind::deletion:
        m_editor.track(ChangeHistoryEvents::nodeDeleted, nullptr, {{"had_impacts", true}});
        break;
    case PendingConflictResolution::Kind::edit: {
        QVariantMap own {{"had_impacts", true}};
        if (replacementType)
            own.insert("transform_type", transformTypeName(*replacementType));
        m_editor.track(ChangeHistoryEvents::nodeEdited, nullptr, own);
        break;
    }
    case PendingConflictResolution::Kind::insertion:
    case PendingConflictResolution::Kind::sourceReplacement:
        // Without an insertion node from a timeline session there is no node to describe, so only
        // the common event is sent.
        if (const Document* document = m_editor.m_host.document(); document && session && session->insertionNode) {
            // The node's step is read in the flow the commit replaced.
            document->services().track(QString::fromUtf8(ChangeHistoryEvents::timelineEditCommitted),
                changeHistoryEventProperties(m_editor.m_graph.get(), session->insertionNode.get(), before.get(),
                    m_editor.m_timeline->commitProperties(*session, true)));
        }
        break;
    }
}

void ConflictResolver::cancel()
{
    // Comes first so that a commit still waiting for its check cannot apply the flow after the
    // cancel.
    m_editor.m_checker.cancel();
    if (m_pending) {
        const std::optional<TransformType> replacementType
            = m_pending->replacement ? std::optional(m_pending->replacement->transformType()) : std::nullopt;
        m_editor.track(ChangeHistoryEvents::conflictResolutionCancelled, nullptr,
            conflictResolutionProperties(m_pending->kind == PendingConflictResolution::Kind::deletion,
                m_pending->editedTransformId.has_value(), replacementType));
    }
    if (!m_pending) {
        // An undo of a resolution that already ended: nothing is open.
        if (!m_editor.m_timeline->session())
            m_editor.setTemporalState({});
        return;
    }
    // Follows the tracking above, which still reads m_pending.
    end();
    if (m_editor.m_timeline->session()) {
        // Back into the open timeline edit, as it was.
        m_editor.m_timeline->resume();
        return;
    }
    m_editor.setTemporalState({});
}

// Rewrites the old column name to the new one in the working steps and then checks them again. It
// needs a column mapping, so it does nothing for a change that did not rename a column.
void ConflictResolver::applyQuickFix(const std::vector<NodeImpact>& impacts)
{
    if (!m_pending || !m_pending->columnMapping)
        return;
    m_editor.track(ChangeHistoryEvents::quickFixApplied, nullptr, {{"fixed_impact_count", qlonglong(impacts.size())}});
    const std::string target = m_pending->targetFrameId.toString();
    std::set<int64_t> indices;
    // Impacts in other frames are passed over, since the working steps belong to the target frame
    // alone. The set also merges several impacts on one step.
    for (const NodeImpact& impact : impacts)
        if (impact.nodeIdentifier().frameId() == target)
            indices.insert(impact.nodeIdentifier().transformIndex());
    const auto& [oldName, newName] = *m_pending->columnMapping;
    std::vector<AnyTransform>& steps = m_pending->workingTransforms;
    std::set<int64_t> fixing;
    // Impacts are numbered as in the analysis, which can differ from positions in the working
    // steps; an index without a working step is skipped.
    for (const int64_t index : indices)
        if (const int64_t working = m_pending->workingIndex(index); working >= 0 && working < static_cast<int64_t>(steps.size()))
            fixing.insert(working);
    if (fixing.empty())
        return refresh();
    // The rename is carried through the steps on the way to each fixed one
    // too: a step that passes over a name it lacks (a keep or delete list)
    // breaks nothing itself, yet drops the column a later step reads. The
    // carrying stops where a step gives a column the old name again.
    const int64_t first = std::min(m_pending->firstStepAfterChange().value_or(*fixing.begin()), *fixing.begin());
    for (int64_t i = first; i <= *fixing.rbegin(); ++i) {
        AnyTransform& step = steps[static_cast<size_t>(i)];
        step = ChangeHistoryEditor::renamingColumn(step, oldName, newName);
        // Looked up after the assignment, since the step has just been replaced. The step that
        // brings the old name back is thus rewritten itself before the loop stops.
        const auto* rename = step.as<RenameColumnTransform>();
        const auto* custom = step.as<CustomColumnTransform>();
        if ((rename && rename->newName == oldName) || (custom && custom->name == oldName))
            break;
    }
    refresh();
}

void ConflictResolver::refresh()
{
    if (!m_pending)
        return;
    const FlowDataFramePtr resolved = resolvedFlow(*m_pending);
    if (!resolved)
        return;
    const std::vector<NodeImpact> baseline = m_pending->baselineImpacts;
    const uint64_t revision = m_editor.m_revision;
    QPointer<ChangeHistoryEditor> self(&m_editor);
    m_editor.m_checker.check(m_editor.m_host.document(), {resolved},
        problemsNotIn(baseline),
        [self, revision](const ImpactCheckAnswer& answer) {
            // An unverified answer has an empty list of impacts, which would read as everything
            // being mended, so it is ignored.
            if (!self || revision != self->m_revision || !self->m_conflicts->m_pending || !answer.verified)
                return;
            PendingConflictResolution& pending = *self->m_conflicts->m_pending;
            std::set<std::string> current;
            // The answer counts positions in the working steps, while remainingImpacts keeps the
            // analysis numbering; without the conversion the keys would not line up.
            for (const NodeImpact& impact : answer.newImpacts)
                current.insert(impactKey(pending.inAnalysisNumbering(impact)));
            auto& remaining = pending.remainingImpacts;
            const auto before = remaining.size();
            // Keys hold no category, so a step that now fails for another reason keeps its impact.
            // Problems at steps not listed before are not added here; commit still finds them.
            std::erase_if(remaining, [&](const NodeImpact& impact) { return !current.count(impactKey(impact)); });
            if (remaining.size() == before)
                return;
            // The fixed nodes lose their marks; the state stays until Save.
            auto& state = self->m_temporalState;
            // A resolution raised from a timeline edit has no such state to update, and only the
            // signals below tell of the change.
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

} // namespace vorn
