#pragma once
// The web addresses the application opens for the user: the product's online
// documentation and the invitation to its community on Slack.
//
// Any thread.

#include <QUrl>

#include <optional>

namespace vorn {

class BuildEnvironment;

[[nodiscard]] QUrl documentationURL();
// The configured "SLACK_INVITE_URL" when it is a link with a scheme; none
// otherwise (the link then does nothing).
[[nodiscard]] std::optional<QUrl> slackInviteURL(const BuildEnvironment& environment);

} // namespace vorn
