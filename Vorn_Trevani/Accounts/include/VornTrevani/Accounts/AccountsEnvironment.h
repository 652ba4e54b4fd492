#pragma once
// What the account objects reach outside the store and the keyring: where
// the services answer, the crash-reporting hook, the pool their engine calls
// run on, the browser, the settings and the clock. Given to the accounts
// context by its owner (the application, or a test with its fakes); copied,
// never a process-wide singleton.

#include "CVornCore/Records/CloudEndpoints.h"
#include "VornTrevani/Platform/CrashReporting.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>

class QSettings;
class QThreadPool;

namespace vorn {

class BuildEnvironment;

// Google's OAuth 2.0 sign-in in the system browser (authorization code with
// PKCE, redirected to a loopback address) and the token-info and user-info
// endpoints. The token endpoint is the cloud endpoints' googleOAuthToken.
// No client identifier is built in: without one, signing in says so.
struct GoogleOAuthSettings {
    QUrl authorizeUrl;   // "GOOGLE_OAUTH_AUTHORIZE_URL"
    QUrl tokenInfoUrl;   // "GOOGLE_OAUTH_TOKENINFO_URL"
    QUrl userInfoUrl;    // "GOOGLE_USERINFO_URL"
    QString clientId;    // "GOOGLE_OAUTH_CLIENT_ID"
    QString clientSecret; // "GOOGLE_OAUTH_CLIENT_SECRET" (a desktop client's, not a secret of the user)
    int signInTimeoutMs = 5 * 60 * 1000;
    // Refreshed this long before an access token expires.
    int refreshMarginSeconds = 5 * 60;

    // From the build environment (environment variables, then settings),
    // with Google's public endpoints as defaults.
    [[nodiscard]] static GoogleOAuthSettings fromBuildEnvironment(const BuildEnvironment& environment);
};

struct AccountsEnvironment {
    // Where the cloud services answer; read afresh for every call.
    std::function<cvorn::CCloudEndpoints()> cloudEndpoints;
    GoogleOAuthSettings google;
    // Unexpected errors (already free of secrets) for the crash-reporting
    // client; nothing is sent when empty.
    ReportMessage reportError;
    // Connection tests and validations run here (the global pool when null).
    QThreadPool* pool = nullptr;
    // Opens a link in the user's browser (QDesktopServices::openUrl in the
    // application; the tests play the browser).
    std::function<bool(const QUrl&)> openBrowser;
    // The workgroup cache ("workgroups"); the application's settings when null.
    QSettings* settings = nullptr;
    // The clock (tests move it); the system's when empty.
    std::function<QDateTime()> now;

    [[nodiscard]] QDateTime currentTime() const { return now ? now() : QDateTime::currentDateTimeUtc(); }
    [[nodiscard]] cvorn::CCloudEndpoints endpoints() const { return cloudEndpoints ? cloudEndpoints() : cvorn::CCloudEndpoints(); }
};

} // namespace vorn
