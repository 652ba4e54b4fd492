#pragma once
// The Google Cloud kind: how the application authenticates (a Google
// sign-in's tokens, a user's default-credentials file or a service-account
// key file, all kept in the keyring), who the signed-in identity is, the
// projects the credentials see, the projects searched and the output bucket
// chosen per project. credentials() is what every engine request of the
// account's BigQuery tables and Cloud Storage buckets receives.
//
// Signing in opens the system browser (GoogleBrowserSignIn: PKCE, a
// loopback redirect, a timeout and cancel). A sign-in's access token is
// refreshed with its refresh token before it expires (a timer, and on
// connect when it is due), so the account stays connected without signing
// in again.
//
// The outcome of a sign-in or a file import reaches the handler given (the
// detail view), held weakly through `receiver`; completions of connect and
// validation run on the main thread. Network answers and every change of the
// row happen on the main thread; the engine's listings run on the
// environment's pool.
//
// Owned by its AccountsContext; main thread only.

#include "VornTrevani/Accounts/AccountListing.h"
#include "VornTrevani/Accounts/ExternalAccount.h"

#include <VornCore/Catalogs/GoogleCatalog.h>
#include <VornCore/Credentials/GoogleCredentials.h>
#include <VornCore/Foundation/JsonFwd.h>

#include <QList>
#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <vector>

class QNetworkAccessManager;

namespace vorn {

class GoogleBrowserSignIn;

class GoogleAccount final : public AccountKindObject {
    Q_OBJECT
    Q_PROPERTY(bool updatingBuckets READ isUpdatingBuckets NOTIFY bucketsChanged)

public:
    // The event name a sign-in's outcome carries for analytics.
    static constexpr const char* signedInEvent = "GCP Signed In With Google";

    // success, message (empty when none), event name.
    using SignInHandler = std::function<void(bool success, const QString& message, const QString& event)>;
    using Completion = std::function<void(bool success)>;

    GoogleAccount(const QString& id, const QString& externalAccountId, AccountsContext& context);
    ~GoogleAccount() override;

    // The identity.
    [[nodiscard]] std::optional<QString> email() const { return text(QStringLiteral("email")); }
    [[nodiscard]] std::optional<QString> name() const { return text(QStringLiteral("name")); }
    [[nodiscard]] bool emailVerified() const { return boolean(QStringLiteral("emailVerified")); }
    [[nodiscard]] QUrl picture() const { return QUrl(text(QStringLiteral("picture")).value_or(QString())); }
    [[nodiscard]] qint64 issued() const { return integer(QStringLiteral("issued")); }
    [[nodiscard]] qint64 expiration() const { return integer(QStringLiteral("expiration")); }

    [[nodiscard]] std::vector<GoogleProject> projects() const;
    void setProjects(const std::vector<GoogleProject>& projects);
    [[nodiscard]] QStringList searchableProjects() const { return textList(QStringLiteral("rawSearchableProjects")); }
    // Stores the list, then keeps one bucket selected per searchable project
    // (listing the buckets of projects without one) and drops the others.
    void setSearchableProjects(const QStringList& projects);
    [[nodiscard]] QMap<QString, GoogleCloudStorageBucket> bucketByProject() const;
    void setBucketByProject(const QMap<QString, GoogleCloudStorageBucket>& buckets);
    // One credential, by precedence: default credentials, service account,
    // access token; none without any.
    [[nodiscard]] std::optional<GoogleCredentials> credentials() const;

    [[nodiscard]] bool isUpdatingBuckets() const noexcept { return m_updatingBuckets; }
    [[nodiscard]] const QMap<QString, std::vector<GoogleCloudStorageBucket>>& bucketsByProject() const noexcept
    {
        return m_bucketsByProject;
    }

    [[nodiscard]] AccountStatus status() const override { return m_status; }
    void setStatus(AccountStatus status);

    // Removes the five secrets, the identity, the projects and the bucket
    // selections; saves.
    void disconnect();

    // Interactive sign-in in the system browser; the outcome goes to
    // `handler` unless `receiver` is gone.
    void signInWithGoogle(QObject* receiver, SignInHandler handler);
    // Stops a sign-in that waits for the browser (its outcome: cancelled).
    void cancelSignIn();
    [[nodiscard]] bool isSigningIn() const { return !m_signIn.isNull(); }
    // The page the running sign-in opened (empty when none runs).
    [[nodiscard]] QUrl signInPage() const;

    // Imports an authorized-user JSON file (a leading "~" is the home folder).
    void importDefaultCredentialsFile(const QString& path, QObject* receiver, SignInHandler handler);
    // Imports a service-account key file.
    void importServiceCredentialsFile(const QString& path, QObject* receiver, SignInHandler handler);

    // Checks the stored credential (the first of access token, default
    // credentials, service account): a due sign-in token is refreshed first.
    // On success also fetches the profile and the projects.
    void connect(Completion completion);
    // Asks the token-info endpoint whether the token is valid.
    void validateAccessToken(const QString& token, std::function<void(bool success, const QString& message)> completion);
    // A new access token from the sign-in's refresh token; stored with its expiry.
    void refreshAccessToken(std::function<void(bool success, const QString& message)> completion);
    // Refreshes the identity fields from the first credential there is.
    void fetchProfile();

    // The projects the credentials see (also stored; searchable projects
    // that no longer exist are dropped); an empty list on failure.
    void listProjects(std::function<void(const std::vector<GoogleProject>&)> completion);
    // Lists the buckets of the projects; replaces bucketsByProject.
    void refreshAvailableBuckets(const QStringList& projects);

    [[nodiscard]] static std::vector<MonitorTableResult> listTables(const QVariantHash& values,
        const SecretReader& secrets, const cvorn::CCloudEndpoints& endpoints, ListingNotes& notes);

signals:
    void bucketsChanged();

private:
    friend class GoogleAccountFlows;
    [[nodiscard]] QNetworkAccessManager& network();
    void afterConnect(bool success, const Completion& completion);
    // The start of a file import: connecting, and the file's text; none (the
    // failure reported) when the file is missing or cannot be read.
    std::optional<QString> beginFileImport(const QString& path, const std::function<void(bool, const QString&)>& report);
    void updateBucketSelection(const QStringList& projects);
    void scheduleRefresh();
    // The profile from each kind of credential fetchProfile may find: a
    // sign-in's identity token (its claims), default credentials (the user
    // info of the access token they give), a service account's key (its
    // address), an access token (its user info).
    void fetchIdentity(const QString& idToken);
    void applyIdentityClaims(const Json& claims);
    void fetchDefaultCredentialsProfile(const QString& credentials);
    void readServiceAccountProfile(const QString& key);
    void fetchUserInfo(const QString& token);

    AccountStatus m_status = AccountStatus::disconnected;
    bool m_updatingBuckets = false;
    QMap<QString, std::vector<GoogleCloudStorageBucket>> m_bucketsByProject;
    QPointer<GoogleBrowserSignIn> m_signIn;
    QNetworkAccessManager* m_network = nullptr;
    QTimer m_refreshTimer;
};

// The credentials of a stored Google row (also what the credentials loader
// reads).
[[nodiscard]] std::optional<GoogleCredentials> googleCredentialsOf(const QVariantHash& values, const SecretReader& secrets);

} // namespace vorn
