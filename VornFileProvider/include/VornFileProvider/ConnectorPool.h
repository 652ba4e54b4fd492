#pragma once
// The connectors of the user's accounts: at most one per account and
// region, made on first request and handed out again for the life of the
// process, or until the account's keys change in the accounts store
// (forgetChangedKeys(), when the application says the accounts changed).
// Three ways in: explicit
// credentials (listing every account's buckets), an account id and a
// region (the account of a bucket or object the cache holds), and a bucket
// name alone (a bucket added from a link: the accounts are tried one by one
// until one can list it).
//
// Any thread: the map is guarded by one lock, held for the whole
// get-or-create (so two callers never make two connectors of one account and
// region) and never while a request to S3 is on its way.

#include "VornFileProvider/AccountsSource.h"
#include "VornFileProvider/Analytics.h"
#include "VornFileProvider/S3Connector.h"

#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vorn::fp {

class ConnectorPool {
public:
    // `endpointTemplate`: the S3 address every connector reaches;
    // `analytics`: where every connector sends its events (its uploads').
    ConnectorPool(AccountsSource& accounts, std::string endpointTemplate, Analytics analytics = {});

    // The cached connector of the account and region, or a new one with
    // these keys; fails with "S3ConnectorPool" 0 "Invalid AWS account ID"
    // for the account id 0. A cached connector keeps the keys it was made with.
    [[nodiscard]] std::shared_ptr<S3Connector> connector(int64_t accountId, const std::string& accessKeyId,
        const std::string& secretKey, const std::optional<std::string>& sessionToken, AWSRegion region);
    // The connector of the first account record with this id, when it has
    // usable credentials; none otherwise (logged).
    [[nodiscard]] std::shared_ptr<S3Connector> connector(int64_t accountId, AWSRegion region);
    // A connector, in the bucket's region, of the first account that can list it.
    [[nodiscard]] std::shared_ptr<S3Connector> findConnector(const std::string& bucket);

    // Drops the connectors of accounts whose keys differ from those they
    // were made with (or that are gone): the next request makes them anew
    // with the keys the store holds now.
    void forgetChangedKeys();

    [[nodiscard]] AccountsSource& accounts() const noexcept { return m_accounts; }
    [[nodiscard]] const std::string& endpointTemplate() const noexcept { return m_endpointTemplate; }

private:
    AccountsSource& m_accounts;
    std::string m_endpointTemplate;
    Analytics m_analytics;
    std::mutex m_lock;
    std::map<int64_t, std::map<AWSRegion, std::shared_ptr<S3Connector>>> m_connectors;
    // A digest of the keys each account's connectors were made with (never the keys).
    std::map<int64_t, std::string> m_keyDigests;
};

// An account whose keys S3 refuses, with what it said.
struct RefusedAccount {
    int64_t accountId = 0;
    std::string name;
    std::string problem;
};

// The accounts whose keys fail now: a ListBuckets of each (at once, a
// thread each) that S3 refuses as unauthenticated, and the accounts whose
// secret the keyring no longer holds. Blocking.
[[nodiscard]] std::vector<RefusedAccount> refusedAccounts(ConnectorPool& pool);

// ListBuckets of every account with usable credentials (the first record of
// an account id counts; account 0 never), each on a thread of its own, all
// at once; a listing fails as its connector or its request does.
[[nodiscard]] std::vector<std::future<std::vector<Bucket>>> listEveryAccountsBuckets(ConnectorPool& pool);

} // namespace vorn::fp
