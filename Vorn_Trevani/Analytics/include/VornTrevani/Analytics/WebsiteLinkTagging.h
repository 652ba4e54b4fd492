#pragma once
// Attribution added to links that open the maker's website: the campaign in
// "utm_" query items after the link's own, and the analytics distinct id in
// the fragment. The id is the client's opaque one (never an address); with
// none, or with sharing off (the caller passes an empty id), the fragment
// stays as it was.
//
// Pure; any thread.

#include <QString>
#include <QUrl>

namespace vorn {

[[nodiscard]] QUrl taggedWebsiteURL(const QUrl& url, const QString& campaign, const QString& distinctId);

} // namespace vorn
