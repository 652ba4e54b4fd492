#include "VornTrevani/Accounts/ExternalCredentialsLoader.h"

#include "AccountSupport.h"
#include "AccountsLogging.h"

#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/GoogleAccount.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"

#include <QHash>

namespace vorn {

using namespace accounts;

ExternalCredentials loadExternalCredentials(const AccountsStore& store, SharedKeychainStore& keychain)
{
    QString problem;
    const std::optional<std::vector<StoredRow>> accounts = store.fetchRows(externalAccountEntity(), &problem);
    if (!accounts) {
        qCInfo(lcAccounts).noquote() << "The accounts cannot be read for a request:" << problem;
        return {};
    }
    // Without accounts there is no secret to read: the keyring is not asked.
    if (accounts->empty())
        return {};
    // The kind rows of each account, by kind.
    QHash<QString, QVariantHash> kinds[allAccountTypes.size()];
    for (const AccountType type : allAccountTypes) {
        const std::optional<std::vector<StoredRow>> rows = store.fetchRows(kindEntity(type), &problem);
        if (!rows) {
            qCInfo(lcAccounts).noquote() << "The accounts cannot be read for a request:" << problem;
            return {};
        }
        for (const StoredRow& row : *rows)
            kinds[size_t(type)].insert(row.externalAccount, row.values);
    }
    const SharedKeychainStore::Snapshot secrets = keychain.snapshot();
    ExternalCredentials::AwsCredentialsMap aws;
    ExternalCredentials::GcpCredentialsMap google;
    ExternalCredentials::ClickHouseCredentialsMap clickhouse;
    ExternalCredentials::PostgresCredentialsMap postgres;
    std::optional<std::string> motherDuck;
    for (const StoredRow& account : *accounts) {
        const QString raw = textOf(account.values, "rawAccountType").value_or(QString());
        const AccountType type = accountTypeOrAws(raw);
        const auto found = kinds[size_t(type)].constFind(account.id);
        if (found == kinds[size_t(type)].cend())
            continue;
        const QVariantHash& values = found.value();
        const SecretReader reader = [&values, &secrets](const QString& attribute) -> std::optional<std::string> {
            const std::optional<QString> key = textOf(values, attribute.toLatin1().constData());
            return key ? secrets.value(key->toStdString()) : std::nullopt;
        };
        switch (type) {
        case AccountType::google:
            if (const std::optional<GoogleCredentials> credentials = googleCredentialsOf(values, reader))
                for (const QString& project : listOf(values, "rawSearchableProjects"))
                    google.insert_or_assign(project.toStdString(), *credentials);
            break;
        case AccountType::clickHouse: {
            const std::optional<QString> host = textOf(values, "host");
            const std::optional<std::string> user = host ? reader(QStringLiteral("user_")) : std::nullopt;
            const std::optional<std::string> password = user ? reader(QStringLiteral("password_")) : std::nullopt;
            if (password)
                clickhouse.insert_or_assign(
                    ClickHouseHostPort{host->toStdString(), integerOf(values, "port"), booleanOf(values, "use_ssl")},
                    ClickHouseCredentials{*user, *password});
            break;
        }
        case AccountType::motherDuck:
            if (std::optional<std::string> token = reader(QStringLiteral("token_")))
                motherDuck = std::move(token);
            break;
        case AccountType::postgres: {
            const std::optional<QString> host = textOf(values, "host");
            const std::optional<std::string> user = host ? reader(QStringLiteral("user_")) : std::nullopt;
            const std::optional<std::string> password = user ? reader(QStringLiteral("password_")) : std::nullopt;
            if (password)
                postgres.insert_or_assign(
                    PostgresHostConfig{host->toStdString(), integerOf(values, "port"),
                        textOf(values, "sslMode").value_or(QStringLiteral("prefer")).toStdString()},
                    PostgresCredentials{*user, *password});
            break;
        }
        case AccountType::aws:
            for (auto& [key, value] : awsCredentialsMapOf(values, reader))
                aws.insert_or_assign(key, value);
            break;
        }
    }
    return ExternalCredentials(std::move(aws), std::move(google), std::move(clickhouse), {}, std::move(motherDuck),
        std::move(postgres));
}

ExternalCredentialsLoader::ExternalCredentialsLoader(QString storePath, SharedKeychainStore& keychain,
    std::function<cvorn::CCloudEndpoints()> endpoints)
    : m_storePath(std::move(storePath))
    , m_keychain(&keychain)
    , m_endpoints(std::move(endpoints))
{
}

ExternalCredentials ExternalCredentialsLoader::load() const
{
    QString problem;
    const std::unique_ptr<AccountsStore> store = AccountsStore::open(m_storePath, AccountsStore::Access::readOnly, &problem);
    ExternalCredentials credentials = store ? loadExternalCredentials(*store, *m_keychain) : ExternalCredentials();
    if (!store && !problem.isEmpty())
        qCInfo(lcAccounts).noquote() << problem;
    if (m_endpoints)
        credentials.setCloudEndpoints(m_endpoints());
    return credentials;
}

} // namespace vorn
