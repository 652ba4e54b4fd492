/*
 * Joins the account rows of the accounts store with their AWS rows and looks their secrets up in
 * the keyring, giving one record per matched pair. Each fetch opens the store afresh, read-only. A
 * store that cannot be opened or read gives an empty list, as does one without AWS accounts.
 */
#include "VornFileProvider/AccountsSource.h"

#include "VornFileProvider/Log.h"

#include "VornTrevani/Accounts/AccountType.h"
#include "VornTrevani/Accounts/AccountsSchema.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"

#include <QHash>

namespace vorn::fp {

namespace {

constexpr const char* awsAccountType = "Amazon Web Services";

std::optional<std::string> textIn(const QVariantHash& values, const char* name)
{
    const QVariant value = values.value(QString::fromLatin1(name));
    // A value of another type counts as absent; a number is not turned into text.
    if (!value.isValid() || value.isNull() || value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString().toStdString();
}

} // namespace

StoreAccountsSource::StoreAccountsSource(QString storePath, std::shared_ptr<KeyringBackend> keyring)
    : m_storePath(std::move(storePath))
    , m_keyring(std::move(keyring))
{
}

std::vector<AwsAccountRecord> StoreAccountsSource::fetchAwsAccounts()
{
    QString problem;
    const std::unique_ptr<AccountsStore> store = AccountsStore::open(m_storePath, AccountsStore::Access::readOnly, &problem);
    if (!store) {
        // Without a problem text, a store that did not open is passed over silently.
        if (!problem.isEmpty())
            Log::error("Failed to fetch AWS accounts for File Provider: " + problem.toStdString());
        return {};
    }
    const std::optional<std::vector<StoredRow>> accounts = store->fetchRows(externalAccountEntity(), &problem);
    // Skipped when the first fetch failed, so the problem logged is that fetch's own.
    const std::optional<std::vector<StoredRow>> awsRows = accounts ? store->fetchRows(kindEntity(AccountType::aws), &problem)
                                                                   : std::nullopt;
    if (!accounts || !awsRows) {
        Log::error("Failed to fetch AWS accounts for File Provider: " + problem.toStdString());
        return {};
    }
    // Points into awsRows, which must stay unchanged while the map is used; of two rows for one
    // account the later wins.
    QHash<QString, const StoredRow*> awsOfAccount;
    for (const StoredRow& row : *awsRows)
        awsOfAccount.insert(row.externalAccount, &row);
    SharedKeychainStore keychain(*m_keyring);
    std::optional<SharedKeychainStore::Snapshot> secrets;
    std::vector<AwsAccountRecord> records;
    for (const StoredRow& account : *accounts) {
        if (textIn(account.values, "rawAccountType") != awsAccountType)
            continue;
        const StoredRow* aws = awsOfAccount.value(account.id);
        if (!aws)
            continue;
        // Read at the first matched account and shared by the rest; with no match, no snapshot is
        // taken.
        if (!secrets)
            secrets = keychain.snapshot();
        AwsAccountRecord record;
        // Becomes 0 when the value is missing or not a number.
        record.accountId = aws->values.value(QStringLiteral("accountId")).toLongLong();
        record.name = textIn(account.values, "name").value_or(std::string());
        record.accessKey = textIn(aws->values, "accessKey");
        // The column holds the key the secret is looked up by, not the secret.
        if (const std::optional<std::string> key = textIn(aws->values, "secretAccessKey_"))
            record.secretAccessKey = secrets->value(*key);
        if (const std::optional<std::string> key = textIn(aws->values, "sessionToken_"))
            record.sessionToken = secrets->value(*key);
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace vorn::fp
