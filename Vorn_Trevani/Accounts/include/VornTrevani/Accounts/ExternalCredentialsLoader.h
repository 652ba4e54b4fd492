#pragma once
// loadExternalCredentials: the credentials of every stored account as the
// one set each engine request takes (frames' previews and schemas, exports,
// imports, pickers, connection tests), built afresh for every request from
// the accounts store and the keyring, with the cloud services' addresses.
// Nothing is cached: a changed or removed secret counts from the next
// request on.
//
// Per account, in the store's order (a later account with an equal key
// replaces an earlier one; the last MotherDuck token wins):
// - Google: its credentials for each searchable project;
// - ClickHouse: (host, port, TLS) → (user, password), when all are there;
// - MotherDuck: the token;
// - PostgreSQL: (host, port, SSL mode, "prefer" when none) → (user,
//   password), when all are there (the database is not part of the key);
// - AWS, and a kind text that names no kind: the AWS row's credential map.
// Snowflake: always empty (no Snowflake account is stored).
//
// Any thread: each load opens its own read-only connection to the store and
// reads the keyring once. A store that cannot be read gives the empty set.

#include <VornCore/Credentials/ExternalCredentials.h>

#include "CVornCore/Records/CloudEndpoints.h"

#include <QString>

#include <functional>

namespace vorn {

class AccountsStore;
class SharedKeychainStore;

// The set from an open store (any access).
[[nodiscard]] ExternalCredentials loadExternalCredentials(const AccountsStore& store, SharedKeychainStore& keychain);

class ExternalCredentialsLoader {
public:
    // `keychain` is not owned and must outlive the loader and its copies.
    ExternalCredentialsLoader(QString storePath, SharedKeychainStore& keychain,
        std::function<cvorn::CCloudEndpoints()> endpoints);

    // The set, with the cloud services' addresses. Any thread.
    [[nodiscard]] ExternalCredentials load() const;

private:
    QString m_storePath;
    SharedKeychainStore* m_keychain;
    std::function<cvorn::CCloudEndpoints()> m_endpoints;
};

} // namespace vorn
