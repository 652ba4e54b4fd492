#pragma once
// What the document needs of a frame's controller (the object that observes a
// frame's published state and runs its computations). The document creates
// one per frame on first demand through its factory and keeps it until the
// frame is removed.
//
// Main thread only.

#include "VornTrevani/Platform/NotificationName.h"

#include <cstdint>
#include <memory>

namespace vorn {

class DataFrame;
class Document;

class FrameController {
public:
    virtual ~FrameController() = default;
    // Subscribes to the frame and starts its first computation. The document
    // calls it once, 10 ms after creating the controller.
    virtual void bind() = 0;
    // Fetches one page of the custom column being edited; a page already
    // loaded is not fetched again.
    virtual void loadCustomColumnPage(int64_t page, int64_t pageSize) = 0;
};

using FrameControllerPtr = std::shared_ptr<FrameController>;

// What a frame's controller announces, with itself as object: its frame's
// name, preview or data dictionary changed.
namespace FrameControllerNotifications {
VORN_NOTIFICATION_NAME(dataFrameNameDidChange, "dataFrameNameDidChange")
VORN_NOTIFICATION_NAME(dataFramePreviewDidUpdate, "dataFramePreviewDidUpdate")
VORN_NOTIFICATION_NAME(dataFrameDictionaryDidChange, "dataFrameDictionaryDidChange")
} // namespace FrameControllerNotifications

} // namespace vorn
