#pragma once
// Which frames the inspector is about: the frame of the selected tab (also
// through the derived ids of that frame's dictionary, profile and
// change-history tabs), else the frames of the document's selection; and the
// frames a "selectedFramesChanged" notification names.
//
// Pure over the document; main thread.

#include "VornTrevani/Document/DocumentFwd.h"

#include <VornCore/Foundation/Uuid.h>

#include <QStringList>

#include <optional>
#include <vector>

namespace vorn {

// The item whose id is `tabId`, or whose dictionary, profile or
// change-history tab has that id (tested in that order per item, items in
// document order); none when no item matches.
[[nodiscard]] DocumentItemPtr itemOfTab(const Document& document, const Uuid& tabId);

// The frames to show when the inspector body comes into view. With a
// selected tab: its frame, or `current` unchanged when the tab names no frame
// (a chart, say). Without: the document's frames among the selection's item
// ids, in the set's order.
[[nodiscard]] std::vector<Uuid> refreshedSelectedFrames(const Document& document,
    const std::optional<Uuid>& selectedTabId, std::vector<Uuid> current);

// The frames `ids` name (UUID texts compared exactly with the items' own
// ids; derived tab ids are not tried), in order; ids of no item or of an
// item that is not a frame are skipped.
[[nodiscard]] std::vector<Uuid> framesNamed(const Document& document, const QStringList& ids);

// The frames among `ids` that the document still has, in order.
[[nodiscard]] std::vector<DataFramePtr> existingFrames(const Document& document, const std::vector<Uuid>& ids);

} // namespace vorn
