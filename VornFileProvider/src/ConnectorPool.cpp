#include "VornFileProvider/ConnectorPool.h"

#include "VornFileProvider/ErrorModel.h"
#include "VornFileProvider/Log.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QElapsedTimer>

#include <set>

namespace vorn::fp {

namespace {

std::string keyDigest(const std::string& accessKeyId, const std::string& secretKey, const std::optional<std::string>& sessionToken)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string& part : {accessKeyId, secretKey, sessionToken.value_or(std::string())}) {
        hash.addData(QByteArray::number(qsizetype(part.size())));
        hash.addData(QByteArrayView(part.data(), qsizetype(part.size())));
    }
    return hash.result().toStdString();
}

} // namespace

ConnectorPool::ConnectorPool(AccountsSource& accounts, std::string endpointTemplate, Analytics analytics)
    : m_accounts(accounts)
    , m_endpointTemplate(std::move(endpointTemplate))
    , m_analytics(std::move(analytics))
{
}

std::shared_ptr<S3Connector> ConnectorPool::connector(int64_t accountId, const std::string& accessKeyId,
    const std::string& secretKey, const std::optional<std::string>& sessionToken, AWSRegion region)
{
    if (accountId == 0)
        throw ProviderFailure(ProviderError::of(domains::pool, 0, "Invalid AWS account ID"));
    std::lock_guard lock(m_lock);
    std::shared_ptr<S3Connector>& slot = m_connectors[accountId][region];
    if (!slot) {
        // What forgetChangedKeys() compares the store's keys with.
        m_keyDigests.try_emplace(accountId, keyDigest(accessKeyId, secretKey, sessionToken));
        QElapsedTimer timer;
        timer.start();
        slot = std::make_shared<S3Connector>(
            accountId, accessKeyId, secretKey, sessionToken, region, m_endpointTemplate, m_analytics);
        Log::info("Time to instantiate configuration: " + std::to_string(double(timer.nsecsElapsed()) / 1'000'000.0) + " ms");
    }
    return slot;
}

std::shared_ptr<S3Connector> ConnectorPool::connector(int64_t accountId, AWSRegion region)
{
    {
        std::lock_guard lock(m_lock);
        if (const auto account = m_connectors.find(accountId); account != m_connectors.end())
            if (const auto found = account->second.find(region); found != account->second.end())
                return found->second;
    }
    for (const AwsAccountRecord& record : m_accounts.fetchAwsAccounts()) {
        if (record.accountId != accountId)
            continue;
        if (!record.hasUsableCredentials())
            break;
        return connector(record.accountId, *record.accessKey, *record.secretAccessKey, record.sessionToken, region);
    }
    Log::error("❌ AWS account not found or invalid credentials for account ID: " + std::to_string(accountId));
    return nullptr;
}

void ConnectorPool::forgetChangedKeys()
{
    std::map<int64_t, std::string> current;
    for (const AwsAccountRecord& record : m_accounts.fetchAwsAccounts())
        if (record.hasUsableCredentials() && !current.contains(record.accountId))
            current[record.accountId] = keyDigest(*record.accessKey, *record.secretAccessKey, record.sessionToken);
    std::lock_guard lock(m_lock);
    for (auto known = m_keyDigests.begin(); known != m_keyDigests.end();) {
        const auto now = current.find(known->first);
        if (now != current.end() && now->second == known->second) {
            ++known;
            continue;
        }
        Log::info("🔑 The keys of account " + std::to_string(known->first) + " changed: its connectors are made anew");
        m_connectors.erase(known->first);
        known = m_keyDigests.erase(known);
    }
}

std::vector<RefusedAccount> refusedAccounts(ConnectorPool& pool)
{
    std::vector<RefusedAccount> refused;
    std::vector<std::pair<RefusedAccount, std::future<std::optional<std::string>>>> checks;
    std::set<int64_t> handled;
    for (const AwsAccountRecord& record : pool.accounts().fetchAwsAccounts()) {
        if (record.accountId == 0 || !handled.insert(record.accountId).second)
            continue;
        RefusedAccount account{record.accountId, record.name, {}};
        if (!record.secretAccessKey || record.secretAccessKey->empty()) {
            account.problem = "its secret access key is not in the keyring";
            refused.push_back(std::move(account));
            continue;
        }
        if (!record.hasUsableCredentials())
            continue;
        checks.emplace_back(std::move(account), std::async(std::launch::async, [&pool, record]() -> std::optional<std::string> {
            try {
                (void)pool.connector(record.accountId, *record.accessKey, *record.secretAccessKey, record.sessionToken,
                              AWSRegion::usEast1)
                    ->listBuckets();
            } catch (const std::exception& failure) {
                const ProviderError error = errorOf(failure);
                if (toFileProviderError(error).isNotAuthenticated() || error.serviceCode == "InvalidAccessKeyId"
                    || error.serviceCode == "SignatureDoesNotMatch")
                    return error.message.empty() ? error.description() : error.message;
            }
            return std::nullopt;
        }));
    }
    for (auto& [account, check] : checks)
        if (std::optional<std::string> problem = check.get()) {
            account.problem = std::move(*problem);
            refused.push_back(std::move(account));
        }
    return refused;
}

std::shared_ptr<S3Connector> ConnectorPool::findConnector(const std::string& bucket)
{
    const std::vector<AwsAccountRecord> records = m_accounts.fetchAwsAccounts();
    const AWSRegion region = regionOrDefault(S3Connector::bucketRegion(m_endpointTemplate, bucket).value_or(std::string()));
    Log::info("🔍 Searching for connector that can list items in bucket: " + bucket);
    std::set<int64_t> processed;
    for (const AwsAccountRecord& record : records) {
        const std::string id = std::to_string(record.accountId);
        if (processed.contains(record.accountId)) {
            Log::info("⏭️ Skipping already processed accountId: " + id);
            continue;
        }
        if (!record.hasUsableCredentials()) {
            Log::info("⚠️ Invalid or missing credentials for accountId: " + id);
            if (record.accountId != 0)
                processed.insert(record.accountId);
            continue;
        }
        Log::info("🔑 Trying accountId: " + id + " with accessKey: " + maskedAccessKey(*record.accessKey));
        processed.insert(record.accountId);
        std::shared_ptr<S3Connector> found;
        try {
            found = connector(record.accountId, *record.accessKey, *record.secretAccessKey, record.sessionToken, region);
        } catch (const std::exception& failure) {
            Log::error("❌ Error trying connector for accountId: " + id + ": " + failure.what());
            continue;
        }
        const bool listable = found->canListItems(bucket);
        Log::info("📦 Can list items in bucket " + bucket + " with accountId " + id + ": " + (listable ? "true" : "false"));
        if (listable) {
            Log::info("✅ Found connector for bucket " + bucket + " with accountId " + id);
            return found;
        }
    }
    Log::info("🚫 No connector found that can list items in bucket: " + bucket);
    return nullptr;
}

std::vector<std::future<std::vector<Bucket>>> listEveryAccountsBuckets(ConnectorPool& pool)
{
    std::vector<std::future<std::vector<Bucket>>> listings;
    std::set<int64_t> handled;
    for (const AwsAccountRecord& record : pool.accounts().fetchAwsAccounts()) {
        if (record.accountId == 0 || !handled.insert(record.accountId).second || !record.hasUsableCredentials())
            continue;
        listings.push_back(std::async(std::launch::async, [&pool, record] {
            return pool.connector(record.accountId, *record.accessKey, *record.secretAccessKey, record.sessionToken, AWSRegion::usEast1)
                ->listBuckets();
        }));
    }
    return listings;
}

} // namespace vorn::fp
