#pragma once
// The AWS kind: the access key and, in the keyring, the secret access key
// and the session token; the account number and identity learned when the
// keys were validated (STS); the regions searched; and per region the Athena
// workgroup and S3 output location (AthenaRegionSetting) that every engine
// request of the account's Athena tables receives (awsCredentialsMap).
//
// Connecting validates the keys off the main thread and stores them on the
// main thread; keys refused as they are connected disconnect the account as
// a whole (stored keys refused at start-up stay, shown as refused). Changing the
// searchable regions gives every new region a default setting, chosen from
// the workgroups and likely output buckets listed for it (in parallel, one
// request per region and stage, off the main thread); the workgroups listed
// last are cached in the settings under "workgroups" (shared by every AWS
// account).
//
// Owned by its AccountsContext; main thread only.

#include "VornTrevani/Accounts/AccountListing.h"
#include "VornTrevani/Accounts/ExternalAccount.h"

#include <VornCore/Catalogs/AwsCatalog.h>
#include <VornCore/Credentials/ExternalCredentials.h>

#include <QMap>

#include <functional>

namespace vorn {

// The Athena setting of one region: {"id", "region", "workgroup",
// "s3Location"}, all texts; "s3Location" is a bucket and an optional path
// without "s3://". Stored on the AWS row as one JSON text per setting, which
// the side processes read too.
struct AthenaRegionSetting {
    QString id;
    QString region;
    QString workgroup = QStringLiteral("primary");
    QString s3Location;

    bool operator==(const AthenaRegionSetting&) const = default;

    [[nodiscard]] QString toJsonText() const;
    // None unless the text is a JSON object with the four members as texts.
    [[nodiscard]] static std::optional<AthenaRegionSetting> fromJsonText(const QString& text);
};

// The settings kept in a stored list (texts that do not decode are dropped).
[[nodiscard]] QList<AthenaRegionSetting> athenaRegionSettingsOf(const QStringList& stored);

using RegionLists = QMap<QString, QStringList>; // region → workgroups or locations

class AwsAccount final : public AccountKindObject {
    Q_OBJECT
    Q_PROPERTY(bool updatingRegionSettings READ isUpdatingRegionSettings NOTIFY regionSettingsChanged)

public:
    static constexpr const char* workgroupsKey = "workgroups";

    AwsAccount(const QString& id, const QString& externalAccountId, AccountsContext& context);

    [[nodiscard]] std::optional<QString> accessKey() const { return text(QStringLiteral("accessKey")); }
    [[nodiscard]] qint64 accountId() const { return integer(QStringLiteral("accountId")); }
    [[nodiscard]] std::optional<QString> resourceName() const { return text(QStringLiteral("resourceName")); }

    [[nodiscard]] QStringList searchableRegions() const { return textList(QStringLiteral("rawSearchableRegions")); }
    // Stores the regions; a region without a setting gets a default one once
    // its options are listed (updatingRegionSettings meanwhile); settings of
    // regions no longer searched are removed; then saves.
    void setSearchableRegions(const QStringList& regions);
    [[nodiscard]] QList<AthenaRegionSetting> athenaRegionSettings() const;
    // Writes the list (does not save).
    void setAthenaRegionSettings(const QList<AthenaRegionSetting>& settings);
    // Sets the workgroup or output location of a region's setting and saves;
    // false when the region has no setting.
    bool setWorkgroup(const QString& region, const QString& workgroup);
    bool setS3Location(const QString& region, const QString& location);

    [[nodiscard]] bool isUpdatingRegionSettings() const noexcept { return m_updatingRegionSettings; }
    [[nodiscard]] const RegionLists& availableWorkgroupsByRegion() const noexcept { return m_workgroups; }
    [[nodiscard]] const RegionLists& availableS3LocationsByRegion() const noexcept { return m_locations; }
    // The settings' workgroup cache (empty when absent or unreadable).
    [[nodiscard]] RegionLists cachedWorkgroupsByRegion() const;
    void setCachedWorkgroupsByRegion(const RegionLists& workgroups);

    // Connected when the keyring holds the secret access key and the access
    // key is there; refused when so and the last check of the keys
    // (checkStoredKeys) was refused.
    [[nodiscard]] AccountStatus status() const override;

    // What AWS said when it refused the stored keys last (not stored: a
    // check of this run); empty while they were not refused.
    [[nodiscard]] const QString& keysRefusal() const noexcept { return m_keysRefusal; }
    // Checks the stored keys again off the main thread: a refusal sets
    // keysRefusal() (the keys stay, and so do the regions and settings);
    // acceptance clears it. Nothing when no keys are stored; an AWS that
    // cannot be reached changes nothing.
    void checkStoredKeys();
    // Validates new keys for this account and, when accepted, stores them in
    // place of the old ones, keeping its regions and settings, and saves;
    // when refused, nothing changes. The completion gets the problem (empty
    // on success).
    void replaceKeys(const QString& accessKey, const QString& secretKey, const QString& sessionToken,
        ConnectionCompletion completion);

    // Validates the keys (with the session token when it is not empty) and,
    // when accepted, stores the account number, identity and keys and saves;
    // when refused, disconnects. The completion gets the problem (empty on
    // success).
    void connect(const QString& accessKey, const QString& secretKey, const QString& sessionToken,
        ConnectionCompletion completion);
    // At start-up: with an access key, a secret access key and a session
    // token (possibly empty) stored, validates them again, refreshes the
    // regions' options and hands the outcome to the account; otherwise
    // removes the cached tables. Keys that fail are kept with the regions
    // and settings: refused ones set keysRefusal(), and an AWS that cannot
    // be reached changes nothing but the status message.
    void reconnect();
    // Clears the access key and the secret access key, the account number,
    // identity, regions and settings (the session token stays, so the sheet
    // can say an SSO session expired); saves.
    void disconnect();
    // After a connection at start-up: lists the searchable regions' options,
    // writes the workgroup cache, then completes with `connected`.
    void refreshAthenaOptions(bool connected, std::function<void(bool)> completion);
    // The regions the keys reach (the engine's discovery) become the
    // searchable regions; the completion gets the problem.
    void discoverRegions(ConnectionCompletion completion);

    // Per searchable region with a setting whose output location is set: the
    // keys, "s3://" + location and the workgroup ("primary" when empty).
    [[nodiscard]] ExternalCredentials::AwsCredentialsMap awsCredentialsMap() const;

    // The first candidate holding "athena" or "query", else "output" or
    // "results" (any case), else the first; none for no candidate.
    [[nodiscard]] static std::optional<QString> defaultOutputLocation(const QStringList& candidates);

    [[nodiscard]] static std::vector<MonitorTableResult> listTables(const QVariantHash& values,
        const SecretReader& secrets, const cvorn::CCloudEndpoints& endpoints, ListingNotes& notes);

signals:
    void regionSettingsChanged();
    void availableOptionsChanged();

private:
    void refreshRegionOptions(const QStringList& regions, std::function<void()> then);
    void addDefaultSettings(const QStringList& regions);

    void setKeysRefusal(const QString& refusal);
    // Validates keys off the main thread (connecting meanwhile); `then` on
    // the main thread with the outcome.
    void checkKeys(const QString& accessKey, const QString& secretKey, const QString& sessionToken,
        std::function<void(const AwsCredentialsCheck&)> then);
    // Stores accepted keys with the identity AWS gave them and saves; the
    // problem (empty when stored).
    QString storeAcceptedKeys(const AwsCredentialsValidation& identity, const QString& accessKey, const QString& secretKey,
        const QString& sessionToken);

    bool m_updatingRegionSettings = false;
    QString m_keysRefusal;
    RegionLists m_workgroups;
    RegionLists m_locations;
};

// The credential map of a stored AWS row (also what the credentials loader
// reads); empty when the account number is 0, the access key is missing or
// the keyring has no secret access key.
[[nodiscard]] ExternalCredentials::AwsCredentialsMap awsCredentialsMapOf(
    const QVariantHash& values, const SecretReader& secrets);

} // namespace vorn
