/*
 * Runs an edit in the middle of a frame's history: either new steps are inserted after a chosen
 * node, or a query replaces everything up to it. begin() copies the steps up to the node into a
 * separate editing frame; changes there are synced into the session and checked for new problems.
 * commit() checks again, then applies the change after an animation or hands it to the conflict
 * resolver. The insertion point is kept as ids and resolved anew before use, because the live flow
 * can change meanwhile. end() closes the session on commit and cancel alike.
 */
#include "TimelineEditor.h"

#include "ConflictResolver.h"
#include "TransformTypeName.h"

#include "VornTrevani/ChangeHistory/ChangeHistoryAnalytics.h"
#include "VornTrevani/ChangeHistory/ChangeHistoryTexts.h"
#include "VornTrevani/ChangeHistory/FlowReferences.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/Pipeline/FrameQueryPreview.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Transforms/RenameColumnTransform.h>

#include <QPointer>
#include <QStringList>

#include <algorithm>

namespace vorn {

namespace {

// The problems the steps inserted at `index` of `target` add to the live
// flow's own (the baseline).
ImpactChecker::Analysis insertionAnalysis(const FlowDataFrame& target, size_t index, std::vector<AnyTransform> inserted)
{
    // The analysis takes the position of the step before the insertion, so index 2 becomes 1 and
    // index 0, right behind the source, becomes -1. The id and steps are held by value, so the
    // lambda does not depend on the target frame.
    return [frameId = target.id().toString(), after = static_cast<int64_t>(index) - 1, inserted = std::move(inserted)](
               const std::vector<FlowDataFramePtr>& snapshots, const std::vector<SourceSchemas>& schemas) {
        ImpactCheckAnswer answer;
        answer.baseline = NodeImpactAnalyzer::validatePipeline(*snapshots[0], schemas[0]);
        answer.newImpacts = impactsNotInBaseline(
            NodeImpactAnalyzer::analyzeInsertImpactRecursive(*snapshots[0], frameId, after, inserted, schemas[0]), answer.baseline);
        return answer;
    };
}

// The problems of the flow with the source replaced (the second snapshot)
// that the live one (the first) did not have.
ImpactChecker::Analysis replacementAnalysis()
{
    // Relies on the order of the flows given to the checker: live first, replaced second, with
    // schemas at the same positions. A problem present in both flows is not reported as new.
    return [](const std::vector<FlowDataFramePtr>& snapshots, const std::vector<SourceSchemas>& schemas) {
        ImpactCheckAnswer answer;
        answer.baseline = NodeImpactAnalyzer::validatePipeline(*snapshots[0], schemas[0]);
        answer.newImpacts = impactsNotInBaseline(NodeImpactAnalyzer::validatePipeline(*snapshots[1], schemas[1]), answer.baseline);
        return answer;
    };
}

} // namespace

TimelineEditor::TimelineEditor(ChangeHistoryEditor& editor)
    : m_editor(editor)
{
}

// Turns the stored ids into the live frame and the position at which new steps go. An anchor on
// the step at position 1 yields 2; without an anchor step the position is 0. If the frame or the
// step has gone, the result is nullopt and callers must give up or close the edit.
std::optional<std::pair<FlowDataFramePtr, size_t>> TimelineEditor::resolveAnchor(const TimelineEditSession& session) const
{
    const FlowDataFramePtr live = m_editor.m_host.liveFlow();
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

bool TimelineEditor::begin(const GraphNodePtr& node)
{
    // One edit at a time, and none while a conflict is being resolved.
    if (!node || !node->reference || m_session || m_editor.m_conflicts->pending())
        return false;
    const auto at = m_editor.resolve(*node);
    if (!at) {
        m_editor.staleNode("Timeline edit aborted: node no longer exists in the live flow — rebuilding canvas");
        return false;
    }
    TimelineEditSession session;
    session.targetFrameId = at->frame->id();
    // A node for the step at index 2 seeds three steps. A source node has no index, so the prefix
    // stays 0 and the anchor names no step.
    if (at->index) {
        session.anchor.afterTransformId = at->frame->transforms()[*at->index].id();
        session.seededPrefixCount = *at->index + 1;
    }
    const auto& steps = at->frame->transforms();
    // The editing frame gets an id of its own, so working in it does not touch the live frame. It
    // starts with the same source and prefix, which gives new steps the same input as at the
    // insertion point.
    session.editingFlow = FlowDataFrame::make(Uuid::random(), at->frame->name(), at->frame->source(),
        std::vector<AnyTransform>(steps.begin(), steps.begin() + static_cast<long>(session.seededPrefixCount)));
    session.insertionNode = node;
    m_editor.track(ChangeHistoryEvents::timelineEditStarted, node.get(), {{"insertion_index", qlonglong(session.seededPrefixCount)}});
    // Must be set before showMode(), which does nothing without a session.
    m_session = std::move(session);
    showMode();
    emit m_editor.timelineEditChanged();
    return true;
}

// Also called when an edit resumes or its editing frame is swapped; assigning the observer
// replaces the former subscription.
void TimelineEditor::showMode()
{
    if (!m_session)
        return;
    QPointer<ChangeHistoryEditor> self(&m_editor);
    bool first = true;
    // Every step the user adds in the editing frame is a step to insert;
    // the value current when subscribing is not news.
    m_editingObserver = m_session->editingFlow->subscribeTransforms([self, first](const std::vector<AnyTransform>&) mutable {
        if (std::exchange(first, false))
            return;
        // By the time the posted call runs, the editor may be gone or the session over. The first
        // is tested here, the second in syncInsertedTransforms().
        postToMain(self.data(), [self] {
            if (self)
                self->m_timeline->syncInsertedTransforms();
        });
    });
    CanvasTemporalState state;
    state.mode = CanvasTemporalState::Mode::timelineEdit;
    state.insertionNode = m_session->insertionNode;
    m_editor.setTemporalState(std::move(state));
}

// Returns to inserting steps after a query or a conflict. The replacement has to go first, since
// syncInsertedTransforms() does nothing while one is set. showMode() then subscribes again, and
// the sync refills the list that applyQuery() emptied.
void TimelineEditor::resume()
{
    if (!m_session)
        return;
    m_session->replacementSource.reset();
    showMode();
    syncInsertedTransforms();
}

void TimelineEditor::setEditingFlow(const FlowDataFramePtr& flow)
{
    if (!m_session || !flow || flow == m_session->editingFlow)
        return;
    // Undo actions are looked up by the frame's address, so those of the old frame are removed
    // while the session still points to it.
    m_editor.m_undo.removeAllActions(m_session->editingFlow.get());
    m_session->editingFlow = flow;
    // During a conflict or a replacement the observer is meant to stay off; a later resume()
    // subscribes to the new frame.
    if (!m_editor.m_conflicts->pending() && !m_session->replacementSource)
        showMode();
    syncInsertedTransforms();
}

void TimelineEditor::syncInsertedTransforms()
{
    if (!m_session || m_session->replacementSource)
        return;
    const auto& steps = m_session->editingFlow->transforms();
    // What follows the seeded prefix counts as inserted: with a prefix of 2 and five steps, the
    // last three. If the user has cut the frame down to one step, the minimum keeps the start
    // within range and the list is empty.
    m_session->insertedTransforms.assign(
        steps.begin() + static_cast<long>(std::min(m_session->seededPrefixCount, steps.size())), steps.end());
    emit m_editor.timelineEditChanged();
    analyze();
}

// The frame as it would be with the query as its source. It keeps the target's id and name, so
// frames that read it still find it, and the steps from index on: with five steps and index 2, the
// first two are dropped and three stay. The session must have a replacement source.
FlowDataFramePtr TimelineEditor::replacementCandidate(const TimelineEditSession& session, const FlowDataFrame& target, size_t index) const
{
    const auto& steps = target.transforms();
    return FlowDataFrame::make(target.id(), target.name(), session.replacementSource->source(),
        std::vector<AnyTransform>(steps.begin() + static_cast<long>(std::min(index, steps.size())), steps.end()));
}

// Refreshes the problems shown while the edit is open, for an insertion or a replacement. With
// nothing to check, or no anchor, the running check is cancelled and the marks are emptied.
void TimelineEditor::analyze()
{
    if (!m_session)
        return;
    const auto clear = [this] {
        m_editor.m_checker.cancel();
        m_session->currentImpacts.clear();
        emit m_editor.timelineEditChanged();
        emit m_editor.marksChanged();
    };
    const auto anchor = resolveAnchor(*m_session);
    const bool replacing = m_session->replacementSource != nullptr;
    if (!replacing && m_session->insertedTransforms.empty())
        return clear();
    if (!anchor) {
        ChangeHistoryEditor::diagnostic("Timeline edit analysis skipped: insertion anchor no longer resolves");
        return clear();
    }
    const auto& [target, index] = *anchor;
    const FlowDataFramePtr live = m_editor.m_host.liveFlow();
    std::vector<FlowDataFramePtr> flows {live};
    ImpactChecker::Analysis analysis;
    if (replacing) {
        if (index >= target->transforms().size())
            return clear(); // nothing stays on top of the query
        // Goes in second place, where replacementAnalysis() expects it.
        flows.push_back(flowReplacingFrame(live, target->id(), replacementCandidate(*m_session, *target, index)));
        analysis = replacementAnalysis();
    } else {
        analysis = insertionAnalysis(*target, index, m_session->insertedTransforms);
    }
    const uint64_t revision = m_editor.m_revision;
    QPointer<ChangeHistoryEditor> self(&m_editor);
    // The answer may come after the flow has changed or the edit has closed. It is dropped if the
    // editor is gone, the revision differs or no session is open.
    m_editor.m_checker.check(m_editor.m_host.document(), flows, std::move(analysis), [self, revision](const ImpactCheckAnswer& answer) {
        if (!self || revision != self->m_revision || !self->m_timeline->m_session)
            return;
        self->m_timeline->m_session->currentImpacts = answer.newImpacts;
        emit self->timelineEditChanged();
        emit self->marksChanged();
    });
}

// Closes the edit by applying it. The decision rests on a check started here and not on
// currentImpacts, which may still reflect an earlier state of the edit.
void TimelineEditor::commit()
{
    if (!m_session || m_editor.m_conflicts->pending())
        return;
    if (m_session->replacementSource)
        return commitSourceReplacement();
    const auto anchor = resolveAnchor(*m_session);
    if (!anchor) {
        ChangeHistoryEditor::diagnostic("Timeline edit cancelled: insertion anchor no longer resolves");
        return cancel();
    }
    if (m_session->insertedTransforms.empty()) {
        // Nothing to insert: the edit closes, leaving no undo entry and
        // reporting no commit.
        const GraphNodePtr insertion = m_session->insertionNode;
        end();
        for (const GraphNodePtr& candidate : m_editor.m_graph->nodes())
            if (insertion && candidate->reference == insertion->reference)
                emit m_editor.selectionRequested(candidate);
        return;
    }
    const auto& [target, index] = *anchor;
    const uint64_t revision = m_editor.m_revision;
    QPointer<ChangeHistoryEditor> self(&m_editor);
    // Three outcomes follow: an unverified answer needs the user's consent, new problems open a
    // conflict, and otherwise the steps are inserted.
    m_editor.m_checker.check(m_editor.m_host.document(), {m_editor.m_host.liveFlow()},
        insertionAnalysis(*target, index, m_session->insertedTransforms),
        [self, revision](const ImpactCheckAnswer& answer) {
            if (!self || revision != self->m_revision || !self->m_timeline->m_session)
                return;
            // A copy, because the animation callback runs with it later and must not depend on
            // m_session still being there.
            const TimelineEditSession session = *self->m_timeline->m_session;
            if (!answer.verified) {
                // The editor is tested again after the question, since it may have been destroyed
                // while the host was asking.
                if (!self->m_host.confirmUnverifiedImpacts() || !self)
                    return;
            } else if (!answer.newImpacts.empty()) {
                return self->m_timeline->enterInsertionConflict(session, answer);
            }
            self->m_host.playCommitAnimation([self, session] {
                if (self)
                    self->m_timeline->insertTransforms(session);
            });
        });
}

// Hands the insertion to the conflict resolver instead of applying it; the live flow is unchanged
// so far. The session stays open, so that the user can go back to it.
void TimelineEditor::enterInsertionConflict(const TimelineEditSession& session, const ImpactCheckAnswer& answer)
{
    const auto now = resolveAnchor(session);
    if (!now)
        return;
    PendingConflictResolution pending;
    pending.kind = PendingConflictResolution::Kind::insertion;
    pending.targetFrameId = session.targetFrameId;
    // The complete step list with the new steps in place, not just the part behind them.
    pending.workingTransforms = now->first->insertingTransforms(session.insertedTransforms, static_cast<long>(now->second))->transforms();
    // The position before the insertion and the number of steps: three steps inserted at position
    // 2 give {1, 3} and occupy positions 2 to 4.
    pending.insertion = PendingConflictResolution::Insertion{
        static_cast<int64_t>(now->second) - 1, static_cast<int64_t>(session.insertedTransforms.size())};
    // An inserted rename leaves the later steps reading the old name: the
    // fix carries them over to the new one.
    for (const AnyTransform& step : session.insertedTransforms)
        if (const auto* rename = step.as<RenameColumnTransform>())
            pending.columnMapping = std::pair(rename->oldName, rename->newName);
    pending.baselineImpacts = answer.baseline;
    pending.changedNode = session.insertionNode;
    pending.changedTitle = insertedStepsTitle(session.insertedTransforms);
    pending.actionVerb = ChangeHistoryEditor::tr("Inserting");
    pending.cancelTitle = ChangeHistoryEditor::tr("Back");
    // Stops edits in the editing frame from starting new checks while the conflict is open;
    // showMode() subscribes again.
    m_editingObserver.reset();
    m_editor.m_conflicts->enter(std::move(pending), answer.newImpacts);
}

void TimelineEditor::insertTransforms(const TimelineEditSession& session)
{
    // The callback receives the target and index as resolved at the moment of applying, which may
    // differ from those of the check.
    commitEdit(session, "Timeline edit cancelled: insertion anchor vanished during commit animation",
        ChangeHistoryEditor::tr("Insert Transforms"), [&](const FlowDataFrame& target, size_t index) {
            return target.insertingTransforms(session.insertedTransforms, static_cast<long>(index));
        },
        commitProperties(session, false));
}

// Describes the commit for tracking. A replaced source counts as one insertion and lists no step
// types; for inserted steps, source_replacement is added just when there were impacts.
QVariantMap TimelineEditor::commitProperties(const TimelineEditSession& session, bool hadImpacts) const
{
    if (session.replacementSource)
        return {{"inserted_count", qlonglong(1)}, {"source_replacement", true}, {"had_impacts", hadImpacts}};
    QStringList types;
    for (const AnyTransform& step : session.insertedTransforms)
        types << transformTypeName(step.transformType());
    QVariantMap properties {{"inserted_count", qlonglong(session.insertedTransforms.size())}, {"inserted_transform_types", types},
        {"had_impacts", hadImpacts}};
    if (hadImpacts)
        properties.insert("source_replacement", false);
    return properties;
}

// The common last stage of both kinds of commit; edited builds the new target frame. The session
// must be a copy, not *m_session: end() destroys that one, and targetFrameId is read afterwards.
void TimelineEditor::commitEdit(const TimelineEditSession& session, const char* vanishedDiagnostic,
    const QString& actionName, const std::function<FlowDataFramePtr(const FlowDataFrame& target, size_t index)>& edited,
    const QVariantMap& committedProperties)
{
    const auto anchor = resolveAnchor(session);
    // The step may have vanished during the animation. The edit is then closed without a change
    // and the graph rebuilt from the flow.
    if (!anchor) {
        ChangeHistoryEditor::diagnostic(vanishedDiagnostic);
        end();
        return m_editor.rebuildGraph();
    }
    const FlowDataFramePtr live = m_editor.m_host.liveFlow();
    const FlowDataFramePtr target = edited(*anchor->first, anchor->second);
    // Collected before end() and applyFlow(), so the event describes the graph and flow as they
    // were when the user committed.
    const QVariantMap properties = changeHistoryEventProperties(
        m_editor.m_graph.get(), session.insertionNode.get(), live.get(), committedProperties);
    // Clears away the editing frame's undo actions and the edit mode before the live flow changes.
    end();
    // Both the new and the former flow are passed along with the action name. If applying fails,
    // neither the event nor the selection follows.
    if (!m_editor.applyFlow(flowReplacingFrame(live, session.targetFrameId, target), live, actionName))
        return;
    if (const Document* document = m_editor.m_host.document())
        document->services().track(QString::fromUtf8(ChangeHistoryEvents::timelineEditCommitted), properties);
    if (m_editor.lastNode())
        emit m_editor.selectionRequested(m_editor.lastNode());
}

void TimelineEditor::cancel()
{
    if (!m_session)
        return;
    const GraphNodePtr insertion = m_session->insertionNode;
    // Reported before end(), as the count comes from the session; a query counts as 1.
    m_editor.track(ChangeHistoryEvents::timelineEditCancelled, insertion.get(),
        {{"inserted_count", qlonglong(m_session->replacementSource ? 1 : m_session->insertedTransforms.size())}});
    end();
    // The insertion node's graph may have been rebuilt meanwhile: select the
    // node that stands for the same thing now.
    for (const GraphNodePtr& node : m_editor.m_graph->nodes())
        if (insertion && node->reference == insertion->reference)
            return emit m_editor.selectionRequested(node);
}

// Does nothing without a session, so repeated calls are harmless. The session is reset after its
// editing frame has been used and the check cancelled, and before the signal, so listeners see the
// edit as closed.
void TimelineEditor::end()
{
    if (!m_session)
        return;
    // Edits made in the editing frame are undone on this page's stack; they
    // go with the edit, so none outlives its frame.
    m_editor.m_undo.removeAllActions(m_session->editingFlow.get());
    m_editingObserver.reset();
    m_editor.m_checker.cancel();
    m_session.reset();
    m_editor.setTemporalState({});
    emit m_editor.timelineEditChanged();
}

// Switches the open edit from inserting steps to replacing the source. Steps added so far leave
// the session, and the observer is dropped so that later changes in the editing frame do not bring
// them back. Returns false without a session or frame, or while a conflict is pending.
bool TimelineEditor::applyQuery(const FlowDataFramePtr& queryFrame)
{
    if (!m_session || !queryFrame || m_editor.m_conflicts->pending())
        return false;
    m_editingObserver.reset();
    m_session->insertedTransforms.clear();
    // The applied query keeps its own identity: a copy with a fresh id, so
    // no two frames of the document share one; so does the frame it reads
    // as the edited frame's former self.
    const FlowDataFramePtr query = queryReadingItselfUnderNewId(queryFrame, m_session->targetFrameId);
    // Takes over name and source but no steps, since replacementCandidate() reads nothing but the
    // source.
    m_session->replacementSource = FlowDataFrame::make(Uuid::random(), query->name(), query->source());
    emit m_editor.timelineEditChanged();
    analyze();
    return true;
}

// While an edit is open, a lookup of the target's id is to give the editing frame, and thus the
// steps as they stand in the edit.
std::map<Uuid, FlowDataFramePtr> TimelineEditor::frameResolutionOverrides() const
{
    if (!m_session)
        return {};
    return {{m_session->targetFrameId, m_session->editingFlow}};
}

void TimelineEditor::commitSourceReplacement()
{
    const auto anchor = resolveAnchor(*m_session);
    if (!anchor) {
        ChangeHistoryEditor::diagnostic("Source replacement cancelled: insertion anchor no longer resolves");
        return cancel();
    }
    const auto& [target, index] = *anchor;
    // Kept by value for the animation callback, which may run after m_session has changed.
    const TimelineEditSession session = *m_session;
    QPointer<ChangeHistoryEditor> self(&m_editor);
    // Shared by the paths that need no conflict: nothing to check, no new problems, or the user's
    // consent.
    const auto animate = [self, session] {
        self->m_host.playCommitAnimation([self, session] {
            if (self)
                self->m_timeline->replaceSource(session);
        });
    };
    // With four steps and index 4 nothing stays on top of the query, so the check is skipped; with
    // index 3 one step remains to be checked.
    if (index >= target->transforms().size())
        return animate(); // no later step to break
    const FlowDataFramePtr live = m_editor.m_host.liveFlow();
    const FlowDataFramePtr replaced = flowReplacingFrame(live, target->id(), replacementCandidate(session, *target, index));
    const uint64_t revision = m_editor.m_revision;
    m_editor.m_checker.check(m_editor.m_host.document(), {live, replaced},
        replacementAnalysis(),
        [self, revision, animate, index](const ImpactCheckAnswer& answer) {
            if (!self || revision != self->m_revision || !self->m_timeline->m_session)
                return;
            if (!answer.verified) {
                if (self->m_host.confirmUnverifiedImpacts() && self)
                    animate();
                return;
            }
            if (answer.newImpacts.empty())
                return animate();
            // Read afresh when the answer arrives, rather than from the copy taken at the start.
            const TimelineEditSession& open = *self->m_timeline->m_session;
            const auto now = self->m_timeline->resolveAnchor(open);
            if (!now)
                return;
            const auto& steps = now->first->transforms();
            PendingConflictResolution pending;
            pending.kind = PendingConflictResolution::Kind::sourceReplacement;
            pending.targetFrameId = open.targetFrameId;
            // Unlike for an insertion, these are just the steps that stay on top of the query; the
            // replaced prefix is left out. The minimum keeps the range valid if the frame has
            // become shorter than index.
            pending.workingTransforms.assign(steps.begin() + static_cast<long>(std::min(index, steps.size())), steps.end());
            pending.replacementSource = open.replacementSource;
            pending.baselineImpacts = answer.baseline;
            pending.changedNode = open.insertionNode;
            pending.actionVerb = ChangeHistoryEditor::tr("Applying query");
            pending.cancelTitle = ChangeHistoryEditor::tr("Back");
            self->m_conflicts->enter(std::move(pending), answer.newImpacts);
        });
}

void TimelineEditor::replaceSource(const TimelineEditSession& session)
{
    // The candidate is built again from the target as it is now, so it does not reuse the frame
    // made for the check.
    commitEdit(session, "Source replacement cancelled: insertion anchor vanished during commit animation",
        ChangeHistoryEditor::tr("Apply Query"), [&](const FlowDataFrame& target, size_t index) {
            return replacementCandidate(session, target, index);
        },
        commitProperties(session, false));
}

} // namespace vorn
