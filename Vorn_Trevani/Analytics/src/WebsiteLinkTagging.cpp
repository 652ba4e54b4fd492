/*
 * Returns a tagged copy of a link, or the link itself when it is invalid before or after tagging.
 */
#include "VornTrevani/Analytics/WebsiteLinkTagging.h"

#include <QUrlQuery>

namespace vorn {

QUrl taggedWebsiteURL(const QUrl& url, const QString& campaign, const QString& distinctId)
{
    if (!url.isValid())
        return url;
    QUrl tagged = url;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("utm_source"), QStringLiteral("macos_app"));
    query.addQueryItem(QStringLiteral("utm_medium"), QStringLiteral("app"));
    query.addQueryItem(QStringLiteral("utm_campaign"), campaign);
    tagged.setQuery(query);
    // Replaces the whole fragment: "#plans" gives way to the id.
    if (!distinctId.isEmpty())
        tagged.setFragment(QStringLiteral("ph_distinct_id=") + distinctId);
    return tagged.isValid() ? tagged : url;
}

} // namespace vorn
