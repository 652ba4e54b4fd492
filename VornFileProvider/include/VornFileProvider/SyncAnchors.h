#pragma once
// Sync anchors and change sets: an anchor is the UTF-8 text of a moment
// (ISO 8601, UTC); a change set is what the cache's change records hold
// after an anchor. Anchors are opaque to whoever receives them; only the
// cache reads them back. Pure; any thread.

#include "VornFileProvider/Items.h"

#include <QDateTime>

#include <optional>
#include <string>
#include <vector>

namespace vorn::fp {

using SyncAnchor = std::string;

// The current time, whole seconds: "2025-03-01T09:30:00Z".
[[nodiscard]] SyncAnchor makeSyncAnchor();
// An anchor of `time`, to the millisecond ("2025-03-01T09:30:00.123Z").
[[nodiscard]] SyncAnchor syncAnchorOf(const QDateTime& time);
// The anchor's moment: none when it is not UTF-8 or not an ISO 8601 time
// (with or without milliseconds).
[[nodiscard]] std::optional<QDateTime> syncAnchorDate(const SyncAnchor& anchor);

struct SyncChanges {
    SyncAnchor anchor;
    std::vector<Item> added;
    std::vector<Item> updated;
    std::vector<ItemIdentifier> deleted;
};

} // namespace vorn::fp
