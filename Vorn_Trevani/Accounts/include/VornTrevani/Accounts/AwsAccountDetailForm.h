#pragma once
// The AWS account's detail sheet and its access-key sign-in sheet, headless.
//
// AwsAccountDetailForm: the body's shape (connected: who is connected, the
// searchable regions and their Athena settings; otherwise the ways to
// connect, with a warning when an SSO session token is stored), the region
// summary, whether regions are being discovered, and the operations: connect
// with a profile's keys or with the keys of an access-key CSV file, discover
// the regions the keys reach (after every sign-in), choose the searchable
// regions, set a region's workgroup or output location, disconnect.
//
// AwsSignInForm: the access key, secret access key and optional session
// token as typed (passed to the validation unchanged), Connect enabled once
// both keys are there and no test runs, "Credentials are invalid." after a
// refused test.
//
// Main thread only. The account objects are not owned.

#include "VornTrevani/Accounts/AccountDetailForm.h"
#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/AwsProfileImportModel.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace vorn {

// The access key and secret key of an access-key CSV file as the AWS
// console writes it: the header line names "Access key ID" and "Secret
// access key" (exactly), the next non-empty line holds the values; fields are
// split at commas (empty ones dropped) and trimmed of blanks. None when the
// file has fewer than two lines, a column is missing or the values are too few.
[[nodiscard]] std::optional<std::pair<QString, QString>> awsAccessKeysFromCsv(const QString& text);

// The display name of an AWS region code; the code itself when unknown.
[[nodiscard]] QString awsRegionName(const QString& code);

class AwsAccountDetailForm final : public AccountDetailForm {
    Q_OBJECT

public:
    // Null when the account has no AWS row (nothing is reported).
    [[nodiscard]] static AwsAccountDetailForm* make(ExternalAccount& account, QObject* parent = nullptr);

    [[nodiscard]] AwsAccount* awsAccount() const { return m_aws; }
    // The body shows the connected form (keys stored, refused or not).
    [[nodiscard]] bool isConnected() const;
    // AWS refused the stored keys when the sheet checked them again (they
    // are checked as the form is made); what it said.
    [[nodiscard]] bool areKeysRefused() const;
    [[nodiscard]] QString keysRefusal() const;
    // "Account ID: <number>" and the identity's resource name.
    [[nodiscard]] QString accountIdText() const;
    [[nodiscard]] QString resourceName() const;
    // The first two searchable regions by name, joined with ", "; "None
    // selected" without any.
    [[nodiscard]] QString regionSummary() const;
    // Not connected, and a non-empty session token is stored.
    [[nodiscard]] bool showsSsoWarning() const;
    // Regions are being discovered or their settings filled in.
    [[nodiscard]] bool isDiscoveringRegions() const;

    // A profile of the user's AWS files: its keys connect the account.
    void connectWithProfile(const AwsImportableProfile& profile);
    // The keys of an access-key CSV file connect the account; false (and
    // nothing changed) when the file cannot be read or holds no keys.
    bool importCsvFile(const QString& path);
    // The sign-in sheet connected the account.
    void accessKeysConnected();
    // The regions the keys reach become the searchable regions.
    void discoverRegions();
    void setSearchableRegions(const QStringList& regions);
    void setWorkgroup(const QString& region, const QString& workgroup);
    void setS3Location(const QString& region, const QString& location);
    void disconnect();

signals:
    // A sign-in with a profile's or a file's keys ended; `event` names the
    // way the user signed in, for the usage events.
    void signInFinished(bool succeeded, const QString& event);

private:
    AwsAccountDetailForm(ExternalAccount& account, AwsAccount& aws, QObject* parent);
    void connectWithKeys(
        const QString& accessKey, const QString& secretKey, const QString& sessionToken, const QString& event);

    QPointer<AwsAccount> m_aws;
    bool m_findingRegions = false;
};

class AwsSignInForm final : public QObject {
    Q_OBJECT

public:
    // Connecting: the keys connect the account (refused keys disconnect
    // it). Replacing: the stored access key fills its field, and accepted
    // keys take the place of the stored ones while the account keeps its
    // regions and settings; refused keys change nothing.
    enum class Purpose { connecting, replacing };

    explicit AwsSignInForm(AwsAccount& account, Purpose purpose = Purpose::connecting, QObject* parent = nullptr);

    [[nodiscard]] Purpose purpose() const noexcept { return m_purpose; }

    [[nodiscard]] const QString& accessKey() const noexcept { return m_accessKey; }
    [[nodiscard]] const QString& secretKey() const noexcept { return m_secretKey; }
    [[nodiscard]] const QString& sessionToken() const noexcept { return m_sessionToken; }
    // Editing a field hides the error.
    void setAccessKey(const QString& text);
    void setSecretKey(const QString& text);
    void setSessionToken(const QString& text);

    [[nodiscard]] bool isConnecting() const noexcept { return m_connecting; }
    [[nodiscard]] bool canConnect() const;
    [[nodiscard]] bool isErrorVisible() const noexcept { return m_errorVisible; }
    // "Credentials are invalid.", or what kept the keys from being stored.
    [[nodiscard]] const QString& errorText() const noexcept { return m_errorText; }

    void connectAccount();

signals:
    void changed();
    // The keys were accepted and stored.
    void connected();

private:
    void set(QString& field, const QString& value);

    QPointer<AwsAccount> m_account;
    Purpose m_purpose;
    QString m_accessKey, m_secretKey, m_sessionToken;
    QString m_errorText;
    bool m_connecting = false;
    bool m_errorVisible = false;
};

} // namespace vorn
