#pragma once
// What the frame computation asks of the document's advisory centre: record
// a failed computation as the frame's error advisory, clear the frame's
// errors, re-check one column's findings after its value counts arrive, and
// say which lines of its CSV files the frame leaves out;
// and what a rename asks of it: the frame's advisories carry its new name.
// The advisory centre implements it as one of the document's managers
// (Document::manager<FrameAdvisories>()); without one the calls are skipped.
//
// Main thread only.

#include "VornTrevani/Document/SheetRequests.h"

#include <VornCore/Preview/Advisory.h>
#include <VornCore/Preview/UnreadLines.h>
#include <VornCore/Errors/VornError.h>
#include <VornCore/Foundation/Uuid.h>

#include <string>
#include <vector>

namespace vorn {

class DataFrame;

class FrameAdvisories {
public:
    virtual ~FrameAdvisories() = default;

    // Replaces the frame's error advisory of that source (an export error
    // is not recorded) and announces the frame's error.
    virtual void reportFrameError(const DataFrame& frame, const VornError& error, ErrorSource source) = 0;
    // Every advisory of the document, in the centre's order (frame views
    // look up their frame's error there when they are made).
    [[nodiscard]] virtual const std::vector<Advisory>& advisories() const noexcept = 0;
    // Removes every error advisory of the frame.
    virtual void removeAdvisories(const Uuid& frameId) = 0;
    // Removes the frame's error advisory of one source only; announces the
    // change when there was one. A successful computation clears its own
    // error this way without touching a filter error.
    virtual void removeFrameError(const Uuid& frameId, ErrorSource source) = 0;
    // Re-evaluates the engine's findings of one column in the background.
    virtual void scheduleUpdate(const DataFrame& frame, const std::string& column) = 0;
    // The frame's unread-lines warning (one per frame) lists `lines`, or is
    // removed when they are none. The list is announced when it changes.
    virtual void reportUnreadLines(const DataFrame& frame, const std::vector<UnreadLines>& lines) = 0;
    // The frame's advisories take the frame's current name, silently (its
    // controller announces the name itself).
    virtual void updateFrameName(const DataFrame& frame) = 0;
    // The advisories of the frame with that id take the name; the list is
    // announced. A rename of the item does this, controller or not.
    virtual void renameFrame(const Uuid& frameId, const std::string& name) = 0;
};

} // namespace vorn
