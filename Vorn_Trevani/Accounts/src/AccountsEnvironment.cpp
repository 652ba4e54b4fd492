/*
 * Fills the Google sign-in settings from the build environment, with Google's public endpoints
 * standing in for addresses that it does not give.
 */
#include "VornTrevani/Accounts/AccountsEnvironment.h"

#include "VornTrevani/Platform/BuildEnvironment.h"

namespace vorn {

GoogleOAuthSettings GoogleOAuthSettings::fromBuildEnvironment(const BuildEnvironment& environment)
{
    const auto url = [&environment](const char* key, const char* fallback) {
        return QUrl(environment.infoPlistString(QLatin1String(key)).value_or(QLatin1String(fallback)));
    };
    GoogleOAuthSettings settings;
    settings.authorizeUrl = url("GOOGLE_OAUTH_AUTHORIZE_URL", "https://accounts.google.com/o/oauth2/v2/auth");
    settings.tokenInfoUrl = url("GOOGLE_OAUTH_TOKENINFO_URL", "https://oauth2.googleapis.com/tokeninfo");
    settings.userInfoUrl = url("GOOGLE_USERINFO_URL", "https://www.googleapis.com/oauth2/v2/userinfo");
    // The id and the secret have no fallback: without them the settings hold empty texts, and no
    // error is raised here.
    settings.clientId = environment.infoPlistString(QStringLiteral("GOOGLE_OAUTH_CLIENT_ID")).value_or(QString());
    settings.clientSecret = environment.infoPlistString(QStringLiteral("GOOGLE_OAUTH_CLIENT_SECRET")).value_or(QString());
    return settings;
}

} // namespace vorn
