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

// What a frame's controller announces, with itself as object (user-info
// keys after each name; values read from the frame when posted).
namespace FrameControllerNotifications {
// "name": QString.
VORN_NOTIFICATION_NAME(dataFrameNameDidChange, "dataFrameNameDidChange")
// "preview" (shared_ptr<MaterializedFrame>), "schema" (optional<Schema>),
// "shape" (optional<FrameShape>); an absent value is a null QVariant.
VORN_NOTIFICATION_NAME(dataFramePreviewDidUpdate, "dataFramePreviewDidUpdate")
VORN_NOTIFICATION_NAME(dataFrameDictionaryDidChange, "dataFrameDictionaryDidChange")
// "distributions" (optional<vector<ValueCountsColumnPtr>>), "distributionReaders".
VORN_NOTIFICATION_NAME(dataFrameDistributionsDidUpdate, "dataFrameDistributionsDidUpdate")
// "isLoadingPreview", "isLoadingDistributions" (bool), "frameId" (QString).
VORN_NOTIFICATION_NAME(dataFrameLoadingDidChange, "dataFrameLoadingDidChange")
// Exactly one of "view" (FrameView), "showFilters" (bool), "previewType" (PreviewType).
VORN_NOTIFICATION_NAME(dataFrameViewStateDidChange, "dataFrameViewStateDidChange")
// The custom-column state of the frame (see DataFrame).
VORN_NOTIFICATION_NAME(dataFrameCustomColumnDidChange, "dataFrameCustomColumnDidChange")
// "flowData": the frame's current FlowDataFramePtr.
VORN_NOTIFICATION_NAME(dataFrameFlowDidChange, "dataFrameFlowDidChange")
// Posted by the advisory centre (object: the centre): "frameId" (QString),
// plus "error" (VornError) when an error was recorded.
VORN_NOTIFICATION_NAME(dataFrameErrorDidChange, "dataFrameErrorDidChange")
} // namespace FrameControllerNotifications

} // namespace vorn
