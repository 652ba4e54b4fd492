#pragma once
// The conflict resolution of a change-history editor: a deletion, an edit,
// an insertion or a source replacement that would break later steps or
// dependent frames opens it with its impacts; the person fixes what a
// renamed column broke, then saves (checked again first) or cancels (back
// into the timeline edit that raised it, if one did). Entering a deletion's
// resolution is undoable, and its redo reopens it.
//
// Main thread only. Owned by its editor, whose graph, state, undo manager
// and checker it works with and whose signals it sends.

#include "VornTrevani/ChangeHistory/ChangeHistoryEditor.h"

#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class ConflictResolver {
public:
    explicit ConflictResolver(ChangeHistoryEditor& editor);
    ConflictResolver(const ConflictResolver&) = delete;
    ConflictResolver& operator=(const ConflictResolver&) = delete;

    [[nodiscard]] const std::optional<PendingConflictResolution>& pending() const noexcept { return m_pending; }
    // The open resolution, for the editor to find its node again after a rebuild.
    [[nodiscard]] std::optional<PendingConflictResolution>& pending() noexcept { return m_pending; }

    void enter(PendingConflictResolution pending, const std::vector<NodeImpact>& impacts);
    // Closes the resolution without a change (its entry's undo goes too).
    void end();
    void commit();
    void cancel();
    void applyQuickFix(const std::vector<NodeImpact>& impacts);
    [[nodiscard]] FlowDataFramePtr resolvedFlow(const PendingConflictResolution& pending) const;
    // Someone else changed the frame: the redo that would reopen a closed
    // deletion conflict was made for the frame as it was, and goes.
    void forgetClosedDeletion();

private:
    void registerEntryUndo(const PendingConflictResolution& pending, const CanvasTemporalState& state);
    void reenterDeletion(const PendingConflictResolution& pending, const CanvasTemporalState& state);
    // Checks the working steps again: the impacts a fix mended leave.
    void refresh();
    void trackCommitted(const PendingConflictResolution& pending, const std::optional<TimelineEditSession>& session,
        const FlowDataFramePtr& before) const;

    ChangeHistoryEditor& m_editor;
    std::optional<PendingConflictResolution> m_pending;
    // Identifies the undo entry of the open deletion conflict, removed when
    // it ends; after an undo closed it, the redo that reopens it, removed by
    // any change to the frame.
    std::shared_ptr<int> m_token;
};

} // namespace vorn
