#pragma once
// The one start of every export of a frame, to a file or to a remote table.
// The destination sheets gather the user's choices into a destination
// configuration and hand it here with the frame and its document; from then
// on they play no part.
//
// The export is a cancellable task "Exporting <frame name>" of the document's
// activity centre. The credentials are loaded anew (accounts changed since
// the project opened take part), the frame is read on the main thread (a
// snapshot) and the engine writes on a pool thread. A failure shows the
// document's error sheet with "Retry", which starts the same export again;
// a user's cancel ends the task without an error sheet.
//
// The engine writes beside the destination and moves the file into place
// when it is complete, so a failed or cancelled export leaves no partial file
// and an existing destination as it was.
//
// Main thread only (the cancel may come from any thread).

#include <VornCore/Export/DestinationExportConfig.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <functional>
#include <memory>

namespace vorn {

class ActivityTask;
class Document;

using DestinationExportConfigPtr = std::shared_ptr<const DestinationExportConfig>;

// Returns the task (none when the document has no engines), already listed
// in the activity centre.
std::shared_ptr<ActivityTask> startFrameExport(const FlowDataFramePtr& frame, DestinationExportConfigPtr destination,
    Document& document);

// Called on a pool thread after every successful export, so that a table an
// export created shows up in the pickers (the application refreshes its
// accounts' cached listings when their monitoring is on). Set once at launch.
void setAfterSuccessfulExport(std::function<void()> refresh);

} // namespace vorn
