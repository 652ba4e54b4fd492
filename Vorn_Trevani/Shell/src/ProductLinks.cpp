/*
 * Supplies product web addresses: a fixed one for the documentation, and a Slack invite read from
 * the build's settings, if one is set.
 */
#include "VornTrevani/Shell/ProductLinks.h"

#include "VornTrevani/Platform/BuildEnvironment.h"

namespace vorn {

QUrl documentationURL()
{
    return QUrl(QStringLiteral("https://www.vorntrevani.com/docs"));
}

std::optional<QUrl> slackInviteURL(const BuildEnvironment& environment)
{
    const std::optional<QString> invite = environment.infoPlistString(QStringLiteral("SLACK_INVITE_URL"));
    if (!invite)
        return std::nullopt;
    const QUrl url(*invite, QUrl::StrictMode);
    // Text without a scheme can still parse as a valid relative URL, so the scheme is tested
    // separately.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace vorn
