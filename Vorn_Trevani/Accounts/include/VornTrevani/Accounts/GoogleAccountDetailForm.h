#pragma once
// The Google account's detail sheet, headless: the body's shape (signed in:
// who, the searchable projects and each one's output bucket; otherwise the
// ways to sign in), the project summary, whether projects or buckets are
// being listed, and the operations: sign in in the browser (and cancel it),
// import the gcloud tools' local credentials, a default-credentials file or
// a service-account key file, choose the searchable projects and a
// project's bucket, disconnect.
//
// After every successful sign-in or import, the identity is fetched and the
// projects the credentials see are listed; all of them become searchable
// (replacing an earlier choice). A sign-in or import that fails reports its
// message (signInFailed), or "There was an issue loading credentials."
// when it has none; a sign-in the user cancelled reports nothing.
//
// Main thread only. The account objects are not owned.

#include "VornTrevani/Accounts/AccountDetailForm.h"

#include <VornCore/Catalogs/GoogleCatalog.h>

#include <QStringList>

#include <vector>

namespace vorn {

class GoogleAccount;

class GoogleAccountDetailForm final : public AccountDetailForm {
    Q_OBJECT

public:
    // Where the gcloud tools keep the user's default credentials.
    static constexpr const char* localProfilePath = "~/.config/gcloud/application_default_credentials.json";

    // Null when the account has no Google row (nothing is reported).
    [[nodiscard]] static GoogleAccountDetailForm* make(ExternalAccount& account, QObject* parent = nullptr);

    [[nodiscard]] GoogleAccount* googleAccount() const { return m_google; }
    [[nodiscard]] bool isConnected() const;
    // The signed-in identity.
    [[nodiscard]] QString identityName() const;
    [[nodiscard]] QString identityEmail() const;

    // The stored projects of the searchable ids, in their order (ids without
    // a stored project are left out).
    [[nodiscard]] std::vector<GoogleProject> searchableProjectList() const;
    // The first two of them by name, joined with ", "; "None selected".
    [[nodiscard]] QString projectSummary() const;
    [[nodiscard]] bool isFetchingProjects() const noexcept { return m_fetchingProjects; }
    [[nodiscard]] bool isUpdatingBuckets() const;
    // A sign-in this form started waits for the browser.
    [[nodiscard]] bool isSigningIn() const noexcept { return m_signingIn; }

    void signInWithGoogle();
    void cancelSignIn();
    void importLocalProfile();
    void importDefaultCredentials(const QString& path);
    void importServiceCredentials(const QString& path);
    void setSearchableProjects(const QStringList& projectIds);
    // Stores the offered bucket named `bucketName` as the project's output
    // bucket; a name no longer offered changes nothing.
    void chooseBucket(const QString& projectId, const QString& bucketName);
    void disconnect();

signals:
    void signInFailed(const QString& message);
    // A sign-in succeeded; `event` is the usage event it records.
    void signedIn(const QString& event);

private:
    GoogleAccountDetailForm(ExternalAccount& account, GoogleAccount& google, QObject* parent);
    void signInFinished(bool success, const QString& message, const QString& event);

    QPointer<GoogleAccount> m_google;
    bool m_fetchingProjects = false;
    bool m_cancelling = false;
    bool m_signingIn = false;
};

} // namespace vorn
