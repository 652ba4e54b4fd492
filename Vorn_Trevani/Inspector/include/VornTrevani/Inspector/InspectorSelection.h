#pragma once
// Which frames the inspector is about: the frame the selected tab shows
// (asked of whoever knows the tabs' pages: the page registry of the window
// finds the frame of its profile or dictionary tab, say), else the frames of
// the document's selection; and the frames a "selectedFramesChanged"
// notification names.
//
// Pure over the document; main thread.

#include "VornTrevani/Document/DocumentFwd.h"

#include <VornCore/Foundation/Uuid.h>

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

// The item a tab with that id shows; none when it shows none.
using TabItemLookup = std::function<DocumentItemPtr(const Document& document, const Uuid& tabId)>;

// The item whose own id is `tabId`: the lookup of whoever knows no page.
[[nodiscard]] DocumentItemPtr itemWithTabId(const Document& document, const Uuid& tabId);

// The frames to show when the inspector body comes into view. With a
// selected tab: the frame it shows (`itemOfTab`), or `current` unchanged when
// it shows no frame (a chart, say). Without: the document's frames among the
// selection's item ids, in the set's order.
[[nodiscard]] std::vector<Uuid> refreshedSelectedFrames(const Document& document,
    const std::optional<Uuid>& selectedTabId, std::vector<Uuid> current, const TabItemLookup& itemOfTab);

// The frames `ids` name, in order: each id is a tab's or an item's, looked
// up with `itemOfTab` (none: only an item's own id names it; derived tab ids
// are not tried), its text compared exactly with the id's written form. Ids
// of no item or of an item that is not a frame are skipped.
[[nodiscard]] std::vector<Uuid> framesNamed(const Document& document, const QStringList& ids,
    const TabItemLookup& itemOfTab = {});

// The frames among `ids` that the document still has, in order.
[[nodiscard]] std::vector<DataFramePtr> existingFrames(const Document& document, const std::vector<Uuid>& ids);

} // namespace vorn
