#pragma once
// The ring a column's card header draws while a column menu is open over it.
//
// The menu's opener posts "showDistributionItemFocusRing" with the frame's id
// ("dataFrameId", UUID text) and the columns the menu acts on ("columns"),
// and "hideDistributionItemFocusRing" when the menu closes. Every card of any
// frame hears both: a card of another frame drops its ring, so at most one
// menu's columns are ringed at a time.

#include <VornTrevani/Platform/Notification.h>
#include <VornTrevani/Platform/NotificationNames.h>

#include <VornCore/Foundation/Uuid.h>

#include <QVariantMap>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

[[nodiscard]] QVariantMap distributionFocusRingPayload(const Uuid& frameId, const std::vector<std::string>& columns);

// Whether the card of `column` of frame `frameId` rings after `notification`
// (either name); nothing when a show's payload is missing or of another type,
// which leaves the ring as it is.
[[nodiscard]] std::optional<bool> distributionFocusRingShown(
    const Notification& notification, const Uuid& frameId, const std::string& column);

} // namespace vorn
