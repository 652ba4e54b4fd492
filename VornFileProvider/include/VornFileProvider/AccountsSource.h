#pragma once
// The file system's read-only view of the user's AWS accounts: the
// application's accounts store, opened read-only afresh for every fetch (so
// an account the application adds meanwhile is seen by the next fetch; the
// file system never writes or migrates the store), with the secrets the
// account rows name read from the desktop keyring in the same fetch.
//
// A record holds what the connector pool needs: the account id, the access
// key id, and the secret access key and session token its "secretAccessKey_"
// and "sessionToken_" attributes name in the keyring (none when the
// attribute is empty or the keyring holds no value under it). Records live
// in memory only and are never logged.
//
// Any thread.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {
class KeyringBackend;
}

namespace vorn::fp {

struct AwsAccountRecord {
    int64_t accountId = 0;
    std::optional<std::string> accessKey;
    std::optional<std::string> secretAccessKey;
    std::optional<std::string> sessionToken;
    // The name the user gave the account in the application.
    std::string name;

    // An id other than 0, an access key and a secret, neither empty.
    [[nodiscard]] bool hasUsableCredentials() const
    {
        return accountId != 0 && accessKey && !accessKey->empty() && secretAccessKey && !secretAccessKey->empty();
    }
};

class AccountsSource {
public:
    virtual ~AccountsSource() = default;
    // The AWS accounts in the store's order; empty when the store cannot be
    // read (the reason is logged).
    [[nodiscard]] virtual std::vector<AwsAccountRecord> fetchAwsAccounts() = 0;
};

// The accounts of the application's store at `storePath`, secrets from `keyring`.
class StoreAccountsSource final : public AccountsSource {
public:
    StoreAccountsSource(QString storePath, std::shared_ptr<KeyringBackend> keyring);
    [[nodiscard]] std::vector<AwsAccountRecord> fetchAwsAccounts() override;

private:
    QString m_storePath;
    std::shared_ptr<KeyringBackend> m_keyring;
};

} // namespace vorn::fp
