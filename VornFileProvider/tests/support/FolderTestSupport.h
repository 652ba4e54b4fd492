#pragma once
// What the S3 folder's tests stand on: running a program as a user would
// (its exit code and output), files of known random bytes and their digests,
// and an accounts store written as the application writes it (rows in the
// store, secrets in the keyring).

#include "VornTrevani/Accounts/AccountsSchema.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/Accounts/SharedKeychainStore.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vorn::fp::test {

struct Ran {
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    [[nodiscard]] bool succeeded() const { return exitCode == 0; }
    [[nodiscard]] QString text() const { return QString::fromUtf8(output); }
};

// Runs `program` with `arguments` (no shell) and waits for it.
inline Ran runProgram(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForStarted(10000)) {
        ran.errors = process.errorString().toUtf8();
        return ran;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        ran.errors = "timed out";
        return ran;
    }
    ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.output = process.readAllStandardOutput();
    ran.errors = process.readAllStandardError();
    return ran;
}

// A file of `bytes` random bytes (seeded: the same seed, the same bytes).
inline void writeRandomFile(const QString& path, qint64 bytes, quint32 seed)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    QRandomGenerator generator(seed);
    QByteArray block(1 << 20, '\0');
    for (qint64 written = 0; written < bytes;) {
        generator.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        const qint64 piece = std::min<qint64>(block.size(), bytes - written);
        ASSERT_EQ(file.write(block.constData(), piece), piece);
        written += piece;
    }
}

inline QByteArray sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

inline QByteArray sha256(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

struct StoredAwsAccount {
    qint64 accountId = 0;
    std::optional<QString> accessKey;
    std::optional<QString> secretKey;
    std::optional<QString> sessionToken;
    QString rawAccountType = QStringLiteral("Amazon Web Services");
    // The row names its secret under a keychain key the keyring does not hold.
    bool secretOutsideKeyring = false;
};

// Writes the accounts, in order, into the store at `path` (made when
// missing), their secrets into the keyring.
inline void writeAccounts(const QString& path, SharedKeychainStore& keychain, const std::vector<StoredAwsAccount>& accounts)
{
    QString problem;
    std::unique_ptr<AccountsStore> store = AccountsStore::open(path, AccountsStore::Access::readWrite, &problem);
    ASSERT_TRUE(store) << problem.toStdString();
    std::vector<RowChange> changes;
    qint64 order = 0;
    for (const StoredAwsAccount& account : accounts) {
        const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        RowChange external;
        external.kind = RowChange::Kind::insert;
        external.entity = &externalAccountEntity();
        external.id = id;
        external.values = {{QStringLiteral("name"), QStringLiteral("AWS %1").arg(order)},
            {QStringLiteral("rawAccountType"), account.rawAccountType}, {QStringLiteral("sortOrder"), order++}};
        changes.push_back(external);
        RowChange aws;
        aws.kind = RowChange::Kind::insert;
        aws.entity = &kindEntity(AccountType::aws);
        aws.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        aws.externalAccount = id;
        aws.values = {{QStringLiteral("accountId"), account.accountId}};
        if (account.accessKey)
            aws.values.insert(QStringLiteral("accessKey"), *account.accessKey);
        const auto secret = [&](const std::optional<QString>& value, const char* attribute) {
            if (!value)
                return;
            const SharedKeychainStore::Stored stored = keychain.store(value->toStdString());
            ASSERT_TRUE(stored.key) << stored.problem;
            aws.values.insert(QString::fromLatin1(attribute), QString::fromStdString(*stored.key));
        };
        if (account.secretOutsideKeyring)
            aws.values.insert(QStringLiteral("secretAccessKey_"), QUuid::createUuid().toString(QUuid::WithoutBraces));
        else
            secret(account.secretKey, "secretAccessKey_");
        secret(account.sessionToken, "sessionToken_");
        changes.push_back(aws);
    }
    ASSERT_TRUE(store->write(changes, &problem)) << problem.toStdString();
}

} // namespace vorn::fp::test
