// The list of accounts as the settings pane changes it: creating, ordering,
// moving and removing accounts (their secrets and cached tables with them),
// the kind rows attached at start-up, orphaned secrets removed, secure
// attributes, and a store this process may only read.

#include "AccountsTestSupport.h"

#include "VornTrevani/Accounts/AwsAccount.h"
#include "VornTrevani/Accounts/DatabaseAccounts.h"
#include "VornTrevani/Accounts/ExternalAccountsModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using ::testing::HasSubstr;

namespace {

// Drives the manager, context, store and keyring together and checks how a change to the account
// list shows in names, orders, secrets and cached tables. The helpers read the list from the
// manager at the moment of the call, so an assertion sees its present order. Plain edits on an
// account object reach the store through context->save(), while setSecureValue() saves by itself
// when the attribute changes. Tests that relaunch or reopen the context look their accounts up
// again, by id or through the manager, instead of reusing pointers from before.
class AccountsManager : public AccountsTest {
protected:
    QStringList names() const
    {
        QStringList list;
        for (const ExternalAccount* account : manager->accounts())
            list.append(account->displayName());
        return list;
    }
    QList<qint64> orders() const
    {
        QList<qint64> list;
        for (const ExternalAccount* account : manager->accounts())
            list.append(account->sortOrder());
        return list;
    }
    // Creation and renaming are two separate changes: the manager first makes the account under
    // its default name, then the new name is saved and the list reloaded. The pointer is fetched
    // before the reload and returned after it, so callers depend on reloadAccounts() keeping the
    // same object for an id within one context.
    ExternalAccount* create(AccountType type, const QString& name)
    {
        const QString id = manager->createAccount(type);
        ExternalAccount* account = context->account(id);
        EXPECT_TRUE(account);
        account->setName(name);
        EXPECT_TRUE(context->save());
        manager->reloadAccounts();
        return account;
    }
};

TEST_F(AccountsManager, NewAccountsGoAtTheEndWithTheirKindRowAndAreStored)
{
    const QString first = manager->createAccount(AccountType::postgres);
    const QString second = manager->createAccount(AccountType::postgres);
    const QString third = manager->createAccount(AccountType::aws);
    // Default names come from the kind and may repeat, so the id is what tells the two Postgres
    // accounts apart.
    EXPECT_EQ(names(), (QStringList{"New Postgres Account", "New Postgres Account", "New Aws Account"}));
    EXPECT_EQ(orders(), (QList<qint64>{0, 1, 2}));
    ASSERT_TRUE(context->account(first)->postgresAccount());
    ASSERT_TRUE(context->account(third)->awsAccount());
    // Gaps stay: the next account takes one above the largest order.
    context->account(second)->setSortOrder(7);
    ASSERT_TRUE(context->save());
    const QString fourth = manager->createAccount(AccountType::google);
    // The largest order is now 7, so the new account gets 7 + 1 = 8; counting the three accounts
    // would have given 3, below the second one's order.
    EXPECT_EQ(context->account(fourth)->sortOrder(), 8);

    // No save() follows the creation of the fourth account, so finding it after the relaunch shows
    // that createAccount() needs none from its caller.
    relaunch();
    manager->reloadAccounts();
    // The orders are now first 0, third 2, second 7 and fourth 8, which puts the Aws account ahead
    // of the second Postgres one although it was created later.
    EXPECT_EQ(names(), (QStringList{"New Postgres Account", "New Aws Account", "New Postgres Account", "New Google Account"}));
    EXPECT_TRUE(context->account(fourth)->googleAccount());
    EXPECT_EQ(context->account(fourth)->status(), AccountStatus::disconnected);
}

TEST_F(AccountsManager, RemovingAnAccountAnswersTheOneToSelectNext)
{
    ExternalAccount* a = create(AccountType::postgres, "A");
    ExternalAccount* b = create(AccountType::postgres, "B");
    ExternalAccount* c = create(AccountType::postgres, "C");
    // The ids are copied while the three objects exist, because an account's pointer must not be
    // used once that account is removed.
    const QString aId = a->objectId(), bId = b->objectId(), cId = c->objectId();
    // An id that matches no account comes back as it was given and removes nothing: the next step
    // still finds B in front of C.
    EXPECT_EQ(manager->removeAccount(QStringLiteral("not-an-account")), std::optional<QString>("not-an-account"));
    EXPECT_EQ(manager->removeAccount(cId), std::optional<QString>(bId)); // the last: the one before
    EXPECT_EQ(manager->removeAccount(aId), std::optional<QString>(bId)); // the first: the new first
    EXPECT_EQ(manager->removeAccount(bId), std::nullopt);                // the only one: none
    EXPECT_TRUE(manager->accounts().isEmpty());
}

TEST_F(AccountsManager, RemovingAnAccountTakesItsSecretsAndCachedTablesInOneStep)
{
    ExternalAccount* kept = create(AccountType::postgres, "Kept");
    ExternalAccount* gone = create(AccountType::postgres, "Gone");
    // Both accounts get the same secret values, so a removal that went by value instead of by key
    // would show up on the kept account.
    for (ExternalAccount* account : {kept, gone}) {
        ASSERT_TRUE(account->postgresAccount()->setSecureValue(QStringLiteral("user"), QStringLiteral("user_")).succeeded());
        ASSERT_TRUE(account->postgresAccount()->setSecureValue(QStringLiteral("pw"), QStringLiteral("password_")).succeeded());
    }
    // Every save of a kind row starts a listing of its account, and a listing
    // with no host writes an empty cache: those runs end before the test
    // writes the cache the monitor would have.
    waitForBackgroundWork();
    // The rows go straight into the store, in place of a real listing. The account's id is part of
    // the table id, so the two caches cannot share an id.
    for (ExternalAccount* account : {kept, gone})
        ASSERT_TRUE(store->replaceTables(account->objectId(), QStringLiteral("Postgres"),
            {{QStringLiteral("t-") + account->objectId(), QStringLiteral("t"), {}}}, nullptr));
    // text() gives what the attribute itself holds, the key into the keyring, and not the user
    // name. It has to be read before the removal, since the kind row goes with its account and the
    // key could not be asked for afterwards.
    const QString goneUserKey = *gone->postgresAccount()->text(QStringLiteral("user_"));
    const QString keptUserKey = *kept->postgresAccount()->text(QStringLiteral("user_"));
    const QString goneId = gone->objectId();

    manager->removeAccount(goneId);
    EXPECT_FALSE(keychain.value(goneUserKey.toStdString()));
    EXPECT_EQ(keychain.value(keptUserKey.toStdString()), std::optional<std::string>("user"));
    EXPECT_TRUE(cachedTableIds(goneId).isEmpty());
    EXPECT_EQ(cachedTableIds(kept->objectId()).size(), 1);
}

TEST_F(AccountsManager, SecretsLeftByAnUnfinishedRemovalGoAtTheNextStart)
{
    ExternalAccount* kept = create(AccountType::motherDuck, "Kept");
    ASSERT_TRUE(kept->motherduckAccount()->setSecureValue(QStringLiteral("token"), QStringLiteral("token_")).succeeded());
    const QString keptId = kept->objectId();
    // As if the process ended after the account's row went and before its secrets did.
    const auto orphan = keychain.store("left behind");
    ASSERT_TRUE(orphan.key);

    relaunch();
    // The clean-up belongs to the start-up work that this call begins in the background; without
    // the wait below, the orphan could still be there when it is looked for.
    manager->containerDidBecomeReady();
    waitForBackgroundWork();
    EXPECT_FALSE(keychain.value(*orphan.key));
    ASSERT_TRUE(context->account(keptId));
    EXPECT_EQ(context->account(keptId)->motherduckAccount()->secureValue(QStringLiteral("token_")),
        std::optional<QString>("token"));
}

TEST_F(AccountsManager, MovingRenumbersEveryAccount)
{
    // The drop position is a gap in the list as it stands before the move, so it runs from 0 to
    // the number of accounts. With A B C D, moving 0 to gap 3 puts A in front of D, giving B C A
    // D; gap 4 is the end, giving B C D A.
    const struct {
        int from;
        int drop;
        QStringList order;
    } cases[] = {
        {0, 3, {"B", "C", "A", "D"}},
        {0, 4, {"B", "C", "D", "A"}},
        {3, 0, {"D", "A", "B", "C"}},
        {1, 1, {"A", "B", "C", "D"}},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.order.join(u' ').toStdString());
        // Emptying the list first makes the new accounts start again at order 0, so every case
        // begins with A to D at 0 to 3.
        for (ExternalAccount* account : manager->accounts())
            manager->removeAccount(account->objectId());
        for (const char* name : {"A", "B", "C", "D"})
            create(AccountType::postgres, QLatin1String(name));
        // A drop on the account's own place, as in the case 1 to 1, still answers true although
        // the order stays the same.
        EXPECT_TRUE(manager->moveAccount(sample.from, sample.drop));
        EXPECT_EQ(names(), sample.order);
        // Whatever the move, the orders end up without gaps and in step with the list.
        EXPECT_EQ(orders(), (QList<qint64>{0, 1, 2, 3}));
    }
    // With four accounts the valid sources are 0 to 3. Four is a valid gap to drop into, but not
    // an account to take.
    EXPECT_FALSE(manager->moveAccount(4, 0));
    EXPECT_FALSE(manager->moveAccount(-1, 0));
}

TEST_F(AccountsManager, AnAccountWithoutItsKindRowGetsOneAtStartUp)
{
    // Written by another program: two accounts without kind rows, one of an unknown kind.
    ASSERT_TRUE(store->write({{RowChange::Kind::insert, &externalAccountEntity(), QStringLiteral("U"), {},
                                  {{QStringLiteral("name"), QStringLiteral("Unknown")},
                                      {QStringLiteral("rawAccountType"), QStringLiteral("Snowflake")}}},
                                 {RowChange::Kind::insert, &externalAccountEntity(), QStringLiteral("P"), {},
                                     {{QStringLiteral("rawAccountType"), QStringLiteral("Postgres")},
                                         {QStringLiteral("sortOrder"), qint64(1)}}}},
        nullptr));
    QSignalSpy removedAws(manager.get(), &ExternalAccountsManager::awsAccountsChanged);
    // Start-up attaches the missing kind rows in the background. Waiting and then relaunching
    // means the rows checked below are read back from the store and are not just objects left in
    // memory.
    manager->containerDidBecomeReady();
    waitForBackgroundWork();
    relaunch();
    manager->reloadAccounts();
    // A raw type that is not recognised falls back to an AWS row, so an account always has a kind
    // row to work with after start-up.
    EXPECT_TRUE(context->account(QStringLiteral("U"))->awsAccount());
    EXPECT_TRUE(context->account(QStringLiteral("P"))->postgresAccount());
    // P was written without a name, and the display name fills in for it.
    EXPECT_EQ(context->account(QStringLiteral("P"))->displayName(), QStringLiteral("Unnamed Account"));
    // Removing one of an unknown kind tells the S3 file system, as for AWS.
    QSignalSpy told(manager.get(), &ExternalAccountsManager::awsAccountsChanged);
    manager->removeAccount(QStringLiteral("U"));
    EXPECT_EQ(told.count(), 1);
    manager->removeAccount(QStringLiteral("P"));
    // The count stays at 1, since removing a Postgres account does not send this signal.
    EXPECT_EQ(told.count(), 1);
}

TEST_F(AccountsManager, SecureAttributesKeepOnlyKeysAndSaveWhenTheKeyChanges)
{
    ExternalAccount* account = create(AccountType::postgres, "Db");
    PostgresAccount* postgres = account->postgresAccount();
    QSignalSpy saves(context.get(), &AccountsContext::didSave);

    ASSERT_TRUE(postgres->setSecureValue(QStringLiteral("secret-1"), QStringLiteral("password_")).succeeded());
    const std::optional<QString> key = postgres->text(QStringLiteral("password_"));
    ASSERT_TRUE(key);
    EXPECT_NE(*key, QStringLiteral("secret-1"));
    // The first secret creates a key and puts it in the attribute, which is the change that gets
    // saved.
    EXPECT_EQ(saves.count(), 1);
    // Set again: the same key, nothing to save.
    ASSERT_TRUE(postgres->setSecureValue(QStringLiteral("secret-2"), QStringLiteral("password_")).succeeded());
    // The new value replaces the old one in the keyring under the existing key. The row does not
    // change, so the save count stays at 1 even though the secret is different.
    EXPECT_EQ(postgres->text(QStringLiteral("password_")), key);
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(postgres->secureValue(QStringLiteral("password_")), std::optional<QString>("secret-2"));
    // An empty user is a user: with it the account counts as connected.
    ASSERT_TRUE(postgres->setSecureValue(QString(), QStringLiteral("user_")).succeeded());
    // QString() is a value that is present, unlike std::nullopt, which clears. The password is
    // still set, so the account now has both parts it needs.
    EXPECT_EQ(account->status(), AccountStatus::connected);
    // Clearing: the key leaves the keyring and the attribute.
    ASSERT_TRUE(postgres->setSecureValue(std::nullopt, QStringLiteral("password_")).succeeded());
    EXPECT_FALSE(postgres->text(QStringLiteral("password_")));
    // The copy taken earlier is needed here, because the attribute no longer holds the key.
    EXPECT_FALSE(keychain.value(key->toStdString()));
    EXPECT_EQ(account->status(), AccountStatus::disconnected);
    // Clearing what was never set changes nothing.
    const int before = int(saves.count());
    ASSERT_TRUE(postgres->setSecureValue(std::nullopt, QStringLiteral("password_")).succeeded());
    EXPECT_EQ(saves.count(), before);

    // Nothing of a secret is in the store's file.
    QFile file(storePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The prefix covers both values written above, secret-1 and secret-2.
    EXPECT_FALSE(file.readAll().contains("secret-"));
}

TEST_F(AccountsManager, WithoutAKeyringASecretIsNotSavedAndTheAccountKeepsNoKey)
{
    ExternalAccount* account = create(AccountType::motherDuck, "Duck");
    const QString id = account->objectId();
    // The fixture's context is closed before another is opened on the same file with a keyring
    // that cannot answer. No manager is built this time, so the accounts are fetched through the
    // context itself.
    closeContext();
    UnavailableKeyring missing("No keyring is running on this desktop: nothing answers for the Secret Service.");
    SharedKeychainStore noKeychain(missing);
    store = AccountsStore::open(storePath, AccountsStore::Access::readWrite, nullptr);
    context = std::make_unique<AccountsContext>(store.get(), noKeychain, environment());
    ASSERT_TRUE(context->fetchAccounts());
    const SecretWrite written
        = context->account(id)->motherduckAccount()->setSecureValue(QStringLiteral("token"), QStringLiteral("token_"));
    // The message joins two parts: that the secret was not saved, and the reason given by the
    // keyring backend.
    EXPECT_THAT(written.problem.toStdString(), HasSubstr("The secret was not saved. No keyring is running"));
    // The attribute stays empty after the failed write; a key kept here would point to a secret
    // that does not exist.
    EXPECT_FALSE(context->account(id)->motherduckAccount()->text(QStringLiteral("token_")));
    // The context was built on store.get() and on the local noKeychain, so it has to go before the
    // store and before the locals end with this test.
    context.reset();
    store.reset();
}

TEST_F(AccountsManager, AProcessThatOnlyReadsTheStoreChangesNothing)
{
    create(AccountType::postgres, "Db");
    closeContext();
    openContext(AccountsStore::Access::readOnly);
    ASSERT_TRUE(manager->reloadAccounts());
    EXPECT_EQ(names(), QStringList{"Db"});
    // Reading works, but changes are refused in two ways: the manager answers an empty id and
    // explains it in lastProblem(), while a kind row answers with a SecretWrite that did not
    // succeed.
    EXPECT_TRUE(manager->createAccount(AccountType::aws).isEmpty());
    EXPECT_THAT(manager->lastProblem().toStdString(), HasSubstr("keeps the accounts"));
    const SecretWrite written
        = manager->accounts().front()->postgresAccount()->setSecureValue(QStringLiteral("pw"), QStringLiteral("password_"));
    EXPECT_FALSE(written.succeeded());
}

TEST_F(AccountsManager, ADamagedStoreIsAClearErrorAndNoAccountIsLost)
{
    create(AccountType::postgres, "Db");
    closeContext();
    {
        QFile file(storePath);
        // ReadWrite opens the file without truncating it, so only the first 100 bytes are
        // overwritten and the rest stays in place.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(0);
        file.write(QByteArray(100, '\xff')); // the header goes
    }
    // The bytes are taken before the store is opened again, so a repair or a fresh file made by
    // opening, reloading or creating would differ from them at the end.
    const QByteArray damaged = [this] {
        QFile file(storePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    openContext();
    EXPECT_THAT(context->storeProblem().toStdString(), HasSubstr("cannot be used"));
    EXPECT_FALSE(manager->reloadAccounts());
    EXPECT_TRUE(manager->createAccount(AccountType::aws).isEmpty());
    // Closing comes before the comparison so that anything written while closing is compared too.
    closeContext();
    QFile file(storePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
    reported.clear();
}

TEST_F(AccountsManager, TheListModelFollowsTheAccounts)
{
    ExternalAccountsModel model(*manager);
    // The tester checks the model's signals and indexes as the changes below happen, and ends the
    // run at the first broken rule. It is attached while the list is empty, so the first insertion
    // is checked as well.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ExternalAccount* account = create(AccountType::postgres, "Db");
    ASSERT_EQ(model.rowCount(), 1);
    // This is a plain index, not a persistent one, so it is used only until the next account is
    // added; after that the model is asked for a new one.
    const QModelIndex row = model.index(0);
    EXPECT_EQ(row.data().toString(), QStringLiteral("Db"));
    EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), QStringLiteral("Postgres"));
    EXPECT_EQ(row.data(ExternalAccountsModel::statusTextRole).toString(), QStringLiteral("Disconnected"));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The connecting state is shown ahead of whatever the credentials or the table count would
    // say.
    account->postgresAccount()->setConnecting(true);
    EXPECT_EQ(row.data(ExternalAccountsModel::statusTextRole).toString(), QStringLiteral("Connecting..."));
    account->setExternalTables(3);
    account->postgresAccount()->setConnecting(false);
    // The table count was set earlier but is shown only for a connected account, which takes both
    // a user and a password.
    ASSERT_TRUE(account->postgresAccount()->setSecureValue(QStringLiteral("u"), QStringLiteral("user_")).succeeded());
    ASSERT_TRUE(account->postgresAccount()->setSecureValue(QStringLiteral("p"), QStringLiteral("password_")).succeeded());
    EXPECT_EQ(row.data(ExternalAccountsModel::statusTextRole).toString(), QStringLiteral("3 tables"));
    // A lower bound, because one change may send more than one signal.
    EXPECT_GE(changed.count(), 3);
    manager->createAccount(AccountType::aws);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(1).data(ExternalAccountsModel::logoRole).toString(), QStringLiteral("aws"));
}

} // namespace
