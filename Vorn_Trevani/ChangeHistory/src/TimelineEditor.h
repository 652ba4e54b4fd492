#pragma once
// The timeline edit of a change-history editor: from a node, an editing
// frame holds the target's steps up to it; the steps the person adds there
// are inserted after the node on Done, or the query applied there replaces
// the target's source under its later steps. Each change is checked first:
// one that breaks later steps opens a conflict resolution, and cancelling
// that comes back here.
//
// Main thread only. Owned by its editor, whose graph, state, undo manager
// and checker it works with and whose signals it sends.

#include "VornTrevani/ChangeHistory/ChangeHistoryEditor.h"

#include <VornCore/Foundation/Signal.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>

namespace vorn {

class TimelineEditor {
public:
    explicit TimelineEditor(ChangeHistoryEditor& editor);
    TimelineEditor(const TimelineEditor&) = delete;
    TimelineEditor& operator=(const TimelineEditor&) = delete;

    [[nodiscard]] const std::optional<TimelineEditSession>& session() const noexcept { return m_session; }
    // The open edit, for the editor to find its node again after a rebuild.
    [[nodiscard]] std::optional<TimelineEditSession>& session() noexcept { return m_session; }

    bool begin(const GraphNodePtr& node);
    void commit();
    void cancel();
    // Closes the edit without a change (its editing frame's undo entries go too).
    void end();
    bool applyQuery(const FlowDataFramePtr& queryFrame);
    [[nodiscard]] std::map<Uuid, FlowDataFramePtr> frameResolutionOverrides() const;
    void setEditingFlow(const FlowDataFramePtr& flow);
    // Back from the conflict the edit raised: the edit as it was, its
    // applied query dropped.
    void resume();
    // The usage event's own properties of a committed edit.
    [[nodiscard]] QVariantMap commitProperties(const TimelineEditSession& session, bool hadImpacts) const;

private:
    // The frame the edit changes and the index its steps go in at; none
    // when the anchor no longer resolves.
    [[nodiscard]] std::optional<std::pair<FlowDataFramePtr, size_t>> resolveAnchor(const TimelineEditSession& session) const;
    void showMode();
    void syncInsertedTransforms();
    void analyze();
    // The conflict an insertion that breaks later steps opens.
    void enterInsertionConflict(const TimelineEditSession& session, const ImpactCheckAnswer& answer);
    void insertTransforms(const TimelineEditSession& session);
    // Ends the edit with `edited` (the anchored frame changed at the
    // anchor's step) as one change named `actionName`, or, when the anchor
    // has gone meanwhile, without a change.
    void commitEdit(const TimelineEditSession& session, const char* vanishedDiagnostic, const QString& actionName,
        const std::function<FlowDataFramePtr(const FlowDataFrame& target, size_t index)>& edited,
        const QVariantMap& committedProperties);
    void commitSourceReplacement();
    void replaceSource(const TimelineEditSession& session);
    [[nodiscard]] FlowDataFramePtr replacementCandidate(
        const TimelineEditSession& session, const FlowDataFrame& target, size_t index) const;

    ChangeHistoryEditor& m_editor;
    std::optional<TimelineEditSession> m_session;
    Connection m_editingObserver;
};

} // namespace vorn
