/*
 * Holds an AWS account's keys, regions and Athena settings, checks the keys against AWS and lists
 * Athena tables. Settings live as JSON texts in the account's values, the secret key and session
 * token as secure values, while m_workgroups and m_locations hold the options last listed per
 * region. Key checks and option listings run as background jobs that work on copied values and
 * return a function, which then updates the members. A reconnect goes from reading the secrets
 * through checkKeys, storing and refreshing the options to handleConnectionResult.
 * awsCredentialsMapOf and listTables work from values and a secret reader passed in.
 */
#include "VornTrevani/Accounts/AwsAccount.h"

#include "AccountSupport.h"
#include "AccountsLogging.h"

#include "VornTrevani/Accounts/AccountsContext.h"

#include <VornCore/Catalogs/AwsCatalog.h>
#include <VornCore/Foundation/Json.h>

#include <QSettings>

#include <memory>

namespace vorn {

using namespace accounts;

// Settings ----------------------------------------------------------------

QString AthenaRegionSetting::toJsonText() const
{
    Json json = Json::object();
    json["id"] = id.toStdString();
    json["region"] = region.toStdString();
    json["workgroup"] = workgroup.toStdString();
    json["s3Location"] = s3Location.toStdString();
    return QString::fromStdString(json.dump());
}

// Accepts a text only if it is a JSON object with all four members present as strings; they may be
// empty. Parsing runs with exceptions turned off, so malformed text gives a discarded value, which
// fails the object test and ends in nullopt too.
std::optional<AthenaRegionSetting> AthenaRegionSetting::fromJsonText(const QString& text)
{
    const Json json = Json::parse(text.toStdString(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto member = [&json](const char* name) -> std::optional<QString> {
        const auto found = json.find(name);
        if (found == json.end() || !found->is_string())
            return std::nullopt;
        return QString::fromStdString(found->get<std::string>());
    };
    const auto id = member("id");
    const auto region = member("region");
    const auto workgroup = member("workgroup");
    const auto location = member("s3Location");
    if (!id || !region || !workgroup || !location)
        return std::nullopt;
    return AthenaRegionSetting{*id, *region, *workgroup, *location};
}

// Entries that do not parse are left out without notice. Since setWorkgroup, setS3Location and
// addDefaultSettings write back the list read here, such an entry is gone from the store after the
// next of those edits.
QList<AthenaRegionSetting> athenaRegionSettingsOf(const QStringList& stored)
{
    QList<AthenaRegionSetting> settings;
    for (const QString& text : stored)
        if (std::optional<AthenaRegionSetting> setting = AthenaRegionSetting::fromJsonText(text))
            settings.append(*setting);
    return settings;
}

namespace {

// Returns the first match, so of two settings for one region the later is ignored. The pointer
// leads into the list passed in and holds only while that list lives and is not changed.
const AthenaRegionSetting* settingOf(const QList<AthenaRegionSetting>& settings, const QString& region)
{
    for (const AthenaRegionSetting& setting : settings)
        if (setting.region == region)
            return &setting;
    return nullptr;
}

// The reader keeps a reference to the object, not a copy, so it must not outlive it.
// awsCredentialsMap uses it up within one expression.
SecretReader readerOf(const AccountObject& object)
{
    return [&object](const QString& attribute) -> std::optional<std::string> {
        const std::optional<QString> secret = object.secureValue(attribute);
        return secret ? std::optional<std::string>(secret->toStdString()) : std::nullopt;
    };
}

} // namespace

// Builds one entry per searchable region that has a setting with an output location. The map stays
// empty without an access key, without a secret key or with account id 0, the value disconnect
// writes; a missing session token just becomes an empty text.
ExternalCredentials::AwsCredentialsMap awsCredentialsMapOf(const QVariantHash& values, const SecretReader& secrets)
{
    ExternalCredentials::AwsCredentialsMap map;
    const qint64 account = integerOf(values, "accountId");
    const std::optional<QString> accessKey = textOf(values, "accessKey");
    if (account == 0 || !accessKey)
        return map;
    const std::optional<std::string> secretKey = secrets(QStringLiteral("secretAccessKey_"));
    if (!secretKey)
        return map;
    const std::string sessionToken = secrets(QStringLiteral("sessionToken_")).value_or(std::string());
    const QList<AthenaRegionSetting> settings = athenaRegionSettingsOf(listOf(values, "rawAthenaRegionSettings"));
    for (const QString& region : listOf(values, "rawSearchableRegions")) {
        const AthenaRegionSetting* setting = settingOf(settings, region);
        if (!setting || setting->s3Location.isEmpty())
            continue;
        const QString workgroup = setting->workgroup.isEmpty() ? QStringLiteral("primary") : setting->workgroup;
        map.insert_or_assign(AwsAccountRegion{account, region.toStdString()},
            AwsCredentialsConfig{accessKey->toStdString(), *secretKey, sessionToken,
                "s3://" + setting->s3Location.toStdString(), workgroup.toStdString()});
    }
    return map;
}

// The account ---------------------------------------------------------------

AwsAccount::AwsAccount(const QString& id, const QString& externalAccountId, AccountsContext& context)
    : AccountKindObject(AccountType::aws, id, externalAccountId, context)
{
    // status depends on the access key being present, so a change of that attribute has to be
    // announced as a change of status as well.
    QObject::connect(this, &AccountObject::attributeChanged, this, [this](const QString& attribute) {
        if (attribute == u"accessKey")
            emit statusChanged();
    });
}

QList<AthenaRegionSetting> AwsAccount::athenaRegionSettings() const
{
    return athenaRegionSettingsOf(textList(QStringLiteral("rawAthenaRegionSettings")));
}

// Replaces the whole stored list and tells listeners, but does not save the accounts store;
// callers do that once their other changes are in.
void AwsAccount::setAthenaRegionSettings(const QList<AthenaRegionSetting>& settings)
{
    QStringList stored;
    for (const AthenaRegionSetting& setting : settings)
        stored.append(setting.toJsonText());
    setValue(QStringLiteral("rawAthenaRegionSettings"), stored);
    emit regionSettingsChanged();
}

// Changes an existing setting only: a region without one gives false, and nothing is stored,
// signalled or saved. The loop returns right after writing, so just the first setting for the
// region is touched.
bool AwsAccount::setWorkgroup(const QString& region, const QString& workgroup)
{
    QList<AthenaRegionSetting> settings = athenaRegionSettings();
    for (AthenaRegionSetting& setting : settings) {
        if (setting.region != region)
            continue;
        setting.workgroup = workgroup;
        setAthenaRegionSettings(settings);
        if (AccountsContext* owner = context())
            owner->saveAccountsStore();
        return true;
    }
    return false;
}

bool AwsAccount::setS3Location(const QString& region, const QString& location)
{
    QList<AthenaRegionSetting> settings = athenaRegionSettings();
    for (AthenaRegionSetting& setting : settings) {
        if (setting.region != region)
            continue;
        setting.s3Location = location;
        setAthenaRegionSettings(settings);
        if (AccountsContext* owner = context())
            owner->saveAccountsStore();
        return true;
    }
    return false;
}

void AwsAccount::setSearchableRegions(const QStringList& regions)
{
    setValue(QStringLiteral("rawSearchableRegions"), regions);
    const QList<AthenaRegionSetting> settings = athenaRegionSettings();
    bool gainsRegion = false;
    // Turns true as soon as one region has no setting yet. With settings for us-east-1 alone,
    // [us-east-1, eu-west-1] gains a region and starts a refresh, while [us-east-1] does not.
    for (const QString& region : regions)
        gainsRegion = gainsRegion || !settingOf(settings, region);
    if (!regions.isEmpty() && gainsRegion) {
        // Raised before the signal so that listeners can see an update is under way;
        // addDefaultSettings lowers it once the options are in and the defaults are stored.
        m_updatingRegionSettings = true;
        emit regionSettingsChanged();
        refreshRegionOptions(regions, [this, regions] { addDefaultSettings(regions); });
    }
    QList<AthenaRegionSetting> kept;
    for (const AthenaRegionSetting& setting : settings)
        if (regions.contains(setting.region))
            kept.append(setting);
    if (kept.size() != settings.size())
        setAthenaRegionSettings(kept);
    if (AccountsContext* owner = context())
        owner->saveAccountsStore();
}

// Reads an object such as {"eu-west-1": ["primary", "etl"]}. A missing or unreadable value gives
// an empty map, an entry that is not an array is skipped, and so are array members that are not
// strings.
RegionLists AwsAccount::cachedWorkgroupsByRegion() const
{
    const AccountsContext* owner = context();
    QSettings fallback;
    // The context's settings are used if there are any, else a default QSettings. That fallback is
    // declared first, in this scope, because the reference may be bound to it until the function
    // ends.
    QSettings& settings = owner && owner->environment().settings ? *owner->environment().settings : fallback;
    const QVariant stored = settings.value(QLatin1String(workgroupsKey));
    // setCachedWorkgroupsByRegion writes a byte array, but a value held as text is read as well,
    // through its UTF-8 form.
    const QByteArray data = stored.typeId() == QMetaType::QByteArray ? stored.toByteArray() : stored.toString().toUtf8();
    const Json json = Json::parse(data.toStdString(), nullptr, false);
    RegionLists cache;
    if (!json.is_object())
        return cache;
    for (const auto& [region, list] : json.items()) {
        if (!list.is_array())
            continue;
        QStringList workgroups;
        for (const Json& each : list)
            if (each.is_string())
                workgroups.append(QString::fromStdString(each.get<std::string>()));
        cache.insert(QString::fromStdString(region), workgroups);
    }
    return cache;
}

void AwsAccount::setCachedWorkgroupsByRegion(const RegionLists& workgroups)
{
    Json json = Json::object();
    for (auto each = workgroups.begin(); each != workgroups.end(); ++each) {
        Json list = Json::array();
        for (const QString& workgroup : each.value())
            list.push_back(workgroup.toStdString());
        json[each.key().toStdString()] = list;
    }
    const AccountsContext* owner = context();
    QSettings fallback;
    QSettings& settings = owner && owner->environment().settings ? *owner->environment().settings : fallback;
    settings.setValue(QLatin1String(workgroupsKey), QByteArray::fromStdString(json.dump()));
}

// Judges by what is stored and by the last refusal, without asking AWS. Both keys present count as
// connected until a check has set m_keysRefusal; with either key missing the base class decides.
AccountStatus AwsAccount::status() const
{
    if (hasSecret(QStringLiteral("secretAccessKey_")) && accessKey())
        return m_keysRefusal.isEmpty() ? AccountStatus::connected : AccountStatus::refused;
    return AccountKindObject::status();
}

void AwsAccount::setKeysRefusal(const QString& refusal)
{
    if (m_keysRefusal == refusal)
        return;
    m_keysRefusal = refusal;
    emit statusChanged();
}

// Tests the stored keys and changes nothing but the refusal. The secrets are read in the
// background first and the check follows as a second job, so the context is fetched again between
// the two.
void AwsAccount::checkStoredKeys()
{
    AccountsContext* owner = context();
    const std::optional<QString> accessKey = this->accessKey();
    if (!owner || !accessKey || !hasSecret(QStringLiteral("secretAccessKey_")))
        return;
    const cvorn::CCloudEndpoints endpoints = owner->environment().endpoints();
    readSecretsInBackground({QStringLiteral("secretAccessKey_"), QStringLiteral("sessionToken_")},
        [this, accessKey = *accessKey, endpoints](const QHash<QString, QString>& secrets) {
            AccountsContext* current = context();
            if (!current || !secrets.contains(QStringLiteral("secretAccessKey_")))
                return;
            const std::string secret = secrets.value(QStringLiteral("secretAccessKey_")).toStdString();
            const std::string token = secrets.value(QStringLiteral("sessionToken_")).toStdString();
            current->runInBackground(this, [this, accessKey, secret, token, endpoints]() -> std::function<void()> {
                const AwsCredentialsCheck check = checkAwsCredentials(accessKey.toStdString(), secret, token, endpoints);
                return [this, check] {
                    // A check that was neither accepted nor refused, such as one that could not
                    // reach AWS, leaves the earlier refusal as it was, because it says nothing
                    // about the keys.
                    if (check.accepted)
                        setKeysRefusal({});
                    else if (check.refused)
                        setKeysRefusal(QString::fromStdString(check.problem));
                };
            });
        });
}

// Returns an empty text on success, else the problem. The token is written only after the secret
// key went in, and the store is saved only if both writes succeeded, so the first failure is the
// one returned. The plain values are set before that and are not rolled back.
QString AwsAccount::storeAcceptedKeys(const AwsCredentialsValidation& identity, const QString& accessKey,
    const QString& secretKey, const QString& sessionToken)
{
    setValue(QStringLiteral("accountId"), qint64(identity.accountId));
    setValue(QStringLiteral("resourceName"), QString::fromStdString(identity.resourceName));
    setValue(QStringLiteral("accessKey"), accessKey);
    SecretWrite written = setSecureValue(secretKey, QStringLiteral("secretAccessKey_"), false);
    if (written.succeeded())
        written = setSecureValue(sessionToken, QStringLiteral("sessionToken_"), false);
    QString problem = written.problem;
    if (AccountsContext* current = context(); current && problem.isEmpty())
        current->saveAccountsStore(&problem);
    return problem;
}

// Shared first half of connect, replaceKeys and reconnect: it marks the account as connecting,
// runs the check as a background job and hands the outcome to then. The connecting mark is cleared
// before then runs, so that step may start another operation that sets it again.
void AwsAccount::checkKeys(const QString& accessKey, const QString& secretKey, const QString& sessionToken,
    std::function<void(const AwsCredentialsCheck&)> then)
{
    AccountsContext* owner = context();
    if (!owner)
        return;
    setConnecting(true);
    const cvorn::CCloudEndpoints endpoints = owner->environment().endpoints();
    owner->runInBackground(this, [this, accessKey, secretKey, sessionToken, endpoints, then]() -> std::function<void()> {
        // The texts go to the validation as typed (no trimming).
        const AwsCredentialsCheck check
            = checkAwsCredentials(accessKey.toStdString(), secretKey.toStdString(), sessionToken.toStdString(), endpoints);
        return [this, check, then] {
            setConnecting(false);
            then(check);
        };
    });
}

// Unlike connect, a failed check leaves the stored keys, regions and settings untouched and only
// passes the problem on. The refusal is cleared only when the new keys were both accepted and
// stored.
void AwsAccount::replaceKeys(const QString& accessKey, const QString& secretKey, const QString& sessionToken,
    ConnectionCompletion completion)
{
    checkKeys(accessKey, secretKey, sessionToken,
        [this, accessKey, secretKey, sessionToken, completion](const AwsCredentialsCheck& check) {
            QString problem;
            if (!check.accepted) {
                problem = check.problem.empty() ? tr("Credentials are invalid.") : QString::fromStdString(check.problem);
            } else {
                problem = storeAcceptedKeys(*check.accepted, accessKey, secretKey, sessionToken);
                if (problem.isEmpty())
                    setKeysRefusal({});
            }
            if (completion)
                completion(problem);
        });
}

void AwsAccount::connect(const QString& accessKey, const QString& secretKey, const QString& sessionToken,
    ConnectionCompletion completion)
{
    checkKeys(accessKey, secretKey, sessionToken,
        [this, accessKey, secretKey, sessionToken, completion](const AwsCredentialsCheck& check) {
            QString problem;
            if (check.accepted) {
                problem = storeAcceptedKeys(*check.accepted, accessKey, secretKey, sessionToken);
            } else {
                // Clears the stored account whenever the check does not accept the keys, which
                // includes a check that got no answer.
                disconnect();
                problem = tr("Credentials are invalid.");
            }
            if (completion)
                completion(problem);
        });
}

// Runs in steps: read both secrets, check them, store them again, set the status message, refresh
// the options, report the result. externalAccount is asked anew at each later step, since the
// pointer may have become null while a job was running.
void AwsAccount::reconnect()
{
    ExternalAccount* account = externalAccount();
    if (!account)
        return;
    const std::optional<QString> accessKey = this->accessKey();
    if (!accessKey) {
        account->handleConnectionResult(false);
        return;
    }
    setConnecting(true);
    readSecretsInBackground({QStringLiteral("secretAccessKey_"), QStringLiteral("sessionToken_")},
        [this, accessKey = *accessKey](const QHash<QString, QString>& secrets) {
            setConnecting(false);
            ExternalAccount* owner = externalAccount();
            if (!owner)
                return;
            // Only the session token's presence is asked: every connect stores
            // one (empty without), so an account that connected once has it.
            if (!secrets.contains(QStringLiteral("secretAccessKey_")) || !secrets.contains(QStringLiteral("sessionToken_"))) {
                owner->handleConnectionResult(false);
                return;
            }
            const QString secretKey = secrets.value(QStringLiteral("secretAccessKey_"));
            const QString sessionToken = secrets.value(QStringLiteral("sessionToken_"));
            // Stored keys that fail now are kept: refused ones show as refused
            // and can be replaced in place; an AWS out of reach (no network at
            // start-up) says nothing of them. Only the sign-in sheet's connect
            // drops keys it cannot use.
            checkKeys(accessKey, secretKey, sessionToken,
                [this, accessKey, secretKey, sessionToken](const AwsCredentialsCheck& check) {
                    QString problem;
                    if (check.accepted) {
                        problem = storeAcceptedKeys(*check.accepted, accessKey, secretKey, sessionToken);
                        if (problem.isEmpty())
                            setKeysRefusal({});
                    } else {
                        problem = check.problem.empty() ? tr("Credentials are invalid.") : QString::fromStdString(check.problem);
                        if (check.refused)
                            setKeysRefusal(problem);
                    }
                    if (ExternalAccount* tested = externalAccount())
                        tested->setStatusMessage(problem);
                    // Comes after storeAcceptedKeys because the refresh reads the keys back from
                    // the account. The connection result is therefore reported only after both
                    // listing stages have ended, or at once if the check or the storing failed.
                    refreshAthenaOptions(check.accepted && problem.isEmpty(), [this](bool connected) {
                        if (ExternalAccount* refreshed = externalAccount())
                            refreshed->handleConnectionResult(connected);
                    });
                });
        });
}

void AwsAccount::disconnect()
{
    setValue(QStringLiteral("accessKey"), {});
    setValue(QStringLiteral("accountId"), qint64(0));
    setValue(QStringLiteral("resourceName"), {});
    setValue(QStringLiteral("rawRegions"), QStringList());
    // Set directly rather than through setSearchableRegions, so that clearing the account starts
    // no refresh and saves the store once, at the end.
    setValue(QStringLiteral("rawSearchableRegions"), QStringList());
    setAthenaRegionSettings({});
    // The session token stays: without the keys it opens nothing, and it
    // tells the detail sheet that an SSO session has likely expired.
    (void)setSecureValue(std::nullopt, QStringLiteral("secretAccessKey_"), false);
    if (AccountsContext* owner = context())
        owner->saveAccountsStore();
}

// Passes on the connected state rather than the success of the listings: completion(false) comes
// at once without any listing, and completion(true) comes after the refresh even if some regions
// failed, as those failures are only reported.
void AwsAccount::refreshAthenaOptions(bool connected, std::function<void(bool)> completion)
{
    if (!connected) {
        if (completion)
            completion(false);
        return;
    }
    refreshRegionOptions(searchableRegions(), [completion] {
        if (completion)
            completion(true);
    });
}

// Fills m_locations and then m_workgroups for the given regions, and calls then when both stages
// are done. Without a context, keys or regions then runs before this method returns, so callers
// must not count on it being deferred. That early exit also keeps an empty list away from the
// stages, where no job would be left to call next.
void AwsAccount::refreshRegionOptions(const QStringList& regions, std::function<void()> then)
{
    AccountsContext* owner = context();
    const std::optional<QString> accessKey = this->accessKey();
    const std::optional<QString> secretKey = secureValue(QStringLiteral("secretAccessKey_"));
    if (!owner || !accessKey || !secretKey || regions.isEmpty()) {
        // Without keys no call is made; new regions still get defaults from
        // the lists already held.
        then();
        return;
    }
    const std::string sessionToken = secureValue(QStringLiteral("sessionToken_")).value_or(QString()).toStdString();
    const cvorn::CCloudEndpoints endpoints = owner->environment().endpoints();
    const std::vector<std::string> secrets{secretKey->toStdString(), sessionToken, accessKey->toStdString()};
    struct Stage {
        int remaining = 0;
    };
    // One request per region and stage, all regions of a stage at once; the
    // workgroups are asked for once every output location has been applied.
    const auto runStage = [this, owner, regions, endpoints, secrets, accessKey = accessKey->toStdString(),
                              secretKey = secretKey->toStdString(), sessionToken](bool workgroups, std::function<void()> next) {
        // Shared by the closing functions of one stage. With three regions it goes 3, 2, 1, 0, and
        // the one that reaches 0 calls next. The count is a plain int, so those functions must run
        // one at a time.
        auto stage = std::make_shared<Stage>(Stage{int(regions.size())});
        for (const QString& region : regions) {
            owner->runInBackground(this, [=, this]() -> std::function<void()> {
                std::optional<QStringList> listed;
                QString problem;
                try {
                    const std::vector<std::string> names = workgroups
                        ? listAwsAthenaWorkgroups(accessKey, secretKey, sessionToken, region.toStdString(), endpoints)
                        : listAwsLikelyAthenaOutputBuckets(accessKey, secretKey, sessionToken, region.toStdString(), endpoints);
                    // Set only after the call has returned, so an empty list means that AWS listed
                    // nothing, while an unset one means that the call failed.
                    listed = QStringList();
                    for (const std::string& name : names)
                        listed->append(QString::fromStdString(name));
                } catch (const std::exception& failure) {
                    problem = failureText(failure, secrets);
                }
                return [=, this] {
                    if (!problem.isEmpty())
                        owner->report(problem);
                    if (workgroups) {
                        // A successful listing replaces the region's workgroups, even by an empty
                        // list. After a failure the cached list stands in, and without one the
                        // region is removed, so an older list in memory is not taken for a current
                        // one. Output locations have no cache and become empty on failure.
                        if (listed)
                            m_workgroups.insert(region, *listed);
                        else if (const RegionLists cached = cachedWorkgroupsByRegion(); cached.contains(region))
                            m_workgroups.insert(region, cached.value(region));
                        else
                            m_workgroups.remove(region);
                    } else {
                        m_locations.insert(region, listed.value_or(QStringList()));
                    }
                    emit availableOptionsChanged();
                    if (--stage->remaining == 0)
                        next();
                };
            });
        }
    };
    // The second stage is started from the end of the first, not after it in line, because
    // runStage returns before its jobs are done. Capturing runStage by value keeps it usable after
    // this method has returned.
    runStage(false, [this, runStage, then] {
        runStage(true, [this, then] {
            // Overwrites the cache with the whole map. Regions whose listing failed keep their
            // cached workgroups, because the fallback has put them back into the map before.
            setCachedWorkgroupsByRegion(m_workgroups);
            then();
        });
    });
}

// Adds a setting for each region that has none and leaves existing ones alone. The test runs
// against the growing list, so a region named twice gets one setting. If no location is known the
// field stays empty, and awsCredentialsMapOf and listTables pass over the region until one is
// chosen.
void AwsAccount::addDefaultSettings(const QStringList& regions)
{
    QList<AthenaRegionSetting> settings = athenaRegionSettings();
    for (const QString& region : regions) {
        if (settingOf(settings, region))
            continue;
        settings.append({region, region, QStringLiteral("primary"),
            defaultOutputLocation(m_locations.value(region)).value_or(QString())});
    }
    setAthenaRegionSettings(settings);
    // setAthenaRegionSettings has already emitted the signal, but with the flag still raised. The
    // second one, sent after lowering it, lets listeners see that the update is over.
    m_updatingRegionSettings = false;
    emit regionSettingsChanged();
    if (AccountsContext* owner = context())
        owner->saveAccountsStore();
}

// Asks AWS which regions hold resources and makes them the searchable ones, replacing the former
// list. After a failure that list stays as it is, and the problem goes both to the context's
// report and to completion.
void AwsAccount::discoverRegions(ConnectionCompletion completion)
{
    AccountsContext* owner = context();
    const std::optional<QString> accessKey = this->accessKey();
    const std::optional<QString> secretKey = secureValue(QStringLiteral("secretAccessKey_"));
    if (!owner || !accessKey || !secretKey) {
        if (completion)
            completion(tr("The account has no access keys."));
        return;
    }
    const std::string sessionToken = secureValue(QStringLiteral("sessionToken_")).value_or(QString()).toStdString();
    const cvorn::CCloudEndpoints endpoints = owner->environment().endpoints();
    owner->runInBackground(this, [this, owner, accessKey = accessKey->toStdString(), secretKey = secretKey->toStdString(),
                                     sessionToken, endpoints, completion]() -> std::function<void()> {
        QStringList regions;
        QString problem;
        try {
            for (const std::string& region : discoverAwsResourceRegions(accessKey, secretKey, sessionToken, endpoints))
                regions.append(QString::fromStdString(region));
        } catch (const std::exception& failure) {
            problem = failureText(failure, {secretKey, sessionToken, accessKey});
        }
        return [this, owner, regions, problem, completion] {
            if (problem.isEmpty())
                setSearchableRegions(regions);
            else
                owner->report(problem);
            // Runs as soon as setSearchableRegions returns. The option listings it may have
            // started can still be under way then, so default settings for new regions may not
            // exist yet.
            if (completion)
                completion(problem);
        };
    });
}

ExternalCredentials::AwsCredentialsMap AwsAccount::awsCredentialsMap() const
{
    return awsCredentialsMapOf(values(), readerOf(*this));
}

// Picks by name in two passes, ignoring case, and returns the candidate as spelled. [logs,
// app-results, my-athena] gives my-athena, as the first pass covers the whole list before "output"
// or "results" count; [logs, app-results] gives app-results, and [logs] gives logs. An empty list
// gives nullopt.
std::optional<QString> AwsAccount::defaultOutputLocation(const QStringList& candidates)
{
    if (candidates.isEmpty())
        return std::nullopt;
    for (const QString& candidate : candidates) {
        const QString lower = candidate.toLower();
        if (lower.contains(u"athena") || lower.contains(u"query"))
            return candidate;
    }
    for (const QString& candidate : candidates) {
        const QString lower = candidate.toLower();
        if (lower.contains(u"output") || lower.contains(u"results"))
            return candidate;
    }
    return candidates.first();
}

// Lists the tables of one region after another and returns them as one list of rows. Regions
// without a setting or an output location are skipped silently; without both keys the result is
// empty and nothing is added to the notes.
std::vector<MonitorTableResult> AwsAccount::listTables(const QVariantHash& values, const SecretReader& secrets,
    const cvorn::CCloudEndpoints& endpoints, ListingNotes& notes)
{
    qCDebug(lcAccounts) << "START AWS MONITOR";
    const std::optional<QString> accessKey = textOf(values, "accessKey");
    const std::optional<std::string> secretKey = secrets(QStringLiteral("secretAccessKey_"));
    if (!accessKey || !secretKey) {
        qCInfo(lcAccounts) << "END AWS MONITOR — missing access keys";
        return {};
    }
    const std::string sessionToken = secrets(QStringLiteral("sessionToken_")).value_or(std::string());
    notes.secrets.insert(notes.secrets.end(), {*secretKey, sessionToken, accessKey->toStdString()});
    const QString accountId = QString::number(integerOf(values, "accountId"));
    const QList<AthenaRegionSetting> settings = athenaRegionSettingsOf(listOf(values, "rawAthenaRegionSettings"));
    std::vector<MonitorTableResult> rows;
    for (const QString& region : listOf(values, "rawSearchableRegions")) {
        const AthenaRegionSetting* setting = settingOf(settings, region);
        if (!setting || setting->s3Location.isEmpty())
            continue;
        std::vector<AthenaTable> tables;
        try {
            // The workgroup as stored (no "primary" for an empty one here).
            tables = listAwsAthenaTables(accessKey->toStdString(), *secretKey, sessionToken, region.toStdString(),
                "s3://" + setting->s3Location.toStdString(), setting->workgroup.toStdString(), endpoints);
        } catch (const VornError& failure) {
            // One failing region does not end the listing: its problem goes into the notes and the
            // next region follows. That holds for VornError only; an exception of another type
            // leaves the function, and the rows gathered so far are lost.
            notes.skippedFailures.append(failureText(failure, notes.secrets));
            continue;
        }
        for (const AthenaTable& table : tables)
            rows.push_back({QString::fromStdString(table.id()), QString::fromStdString(table.table),
                {{QStringLiteral("accountId"), accountId}, {QStringLiteral("region"), region},
                    {QStringLiteral("catalog"), QStringLiteral("AwsDataCatalog")},
                    {QStringLiteral("database"), QString::fromStdString(table.database)}}});
    }
    qCDebug(lcAccounts).noquote() << "END AWS MONITOR WITH" << rows.size() << "RESULTS";
    return rows;
}

} // namespace vorn
