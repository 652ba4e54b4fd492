#pragma once
// The sign-in prompt: when a request of the S3 folder fails because the
// account's credentials are missing or refused (not authenticated), a
// desktop notification asks the user to sign in again: "Authentication
// Required", naming each AWS account whose keys fail and what S3 said of
// them (the accounts are asked first, off the main thread; the general
// explanation when none can be named), with "Sign In..." (opens the
// application's account settings, through its link accountSettingsLink,
// where the secret is replaced) and "Not Now" (closes it). Both close the
// notification; the failed request has already ended with its error.
//
// One prompt at a time: failures while one is shown add nothing, and after
// the user closed one, the next comes at the earliest a minute later.
//
// Main thread (show() may be called from any thread; it hops there).

#include "VornFileProvider/ConnectorPool.h"
#include "VornFileProvider/ErrorModel.h"

#include "VornTrevani/S3Folder/DesktopNotifications.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <vector>

class QThreadPool;

namespace vorn::fp {

class SignInPrompt : public QObject {
    Q_OBJECT

public:
    static constexpr const char* title = "Authentication Required";
    static constexpr const char* explanation
        = "You need an active Vorn Trevani account to use this feature. Please sign in to continue.";
    static constexpr const char* signInLabel = "Sign In...";
    static constexpr const char* notNowLabel = "Not Now";
    // The application's link that shows its accounts' settings.
    static constexpr const char* accountSettingsLink = "vorntrevani://settings/accounts";

    // `openApplication` runs when the user presses "Sign In..."; `refused`
    // names the accounts whose keys fail now (run on `pool`, which must
    // outlive what it uses).
    explicit SignInPrompt(std::function<void()> openApplication,
        std::function<std::vector<RefusedAccount>()> refused = {}, QThreadPool* pool = nullptr, QObject* parent = nullptr);

    // The notification's text for the accounts that failed.
    [[nodiscard]] static QString explanationFor(const std::vector<RefusedAccount>& refused);

    void show(const ProviderError& error);
    [[nodiscard]] bool isShown() const noexcept { return m_shown != 0; }

private:
    void present(const QString& description);
    void notify(const QString& body);

    std::function<void()> m_openApplication;
    std::function<std::vector<RefusedAccount>()> m_refused;
    QThreadPool* m_pool;
    bool m_asking = false;
    s3folder::DesktopNotifications m_notifications;
    uint m_shown = 0;
    QDateTime m_closedAt;
};

} // namespace vorn::fp
