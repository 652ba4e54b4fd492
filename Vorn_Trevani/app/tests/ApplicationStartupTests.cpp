// The application's start-up steps: the accounts store, the AWS client, the
// accounts manager and the table monitor come up in the order of the
// start-up, the services not built yet (and only those) keep their places as named steps,
// the manager's work follows once the store reports ready, and the end
// stops the monitor and the AWS client.

#include "VornTrevani/Accounts/AccountsContext.h"
#include "VornTrevani/Accounts/AccountsServices.h"
#include "VornTrevani/Accounts/ExternalAccount.h"
#include "VornTrevani/Accounts/ExternalAccountsManager.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/Accounts/KeyringBackend.h"
#include "VornTrevani/App/ApplicationStartup.h"
#include "VornTrevani/Dictionary/DictionaryDefaultsStore.h"
#include "VornTrevani/Intelligence/IntelligenceServices.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace vorn;

namespace {

// A keyring in memory: the start-up needs one, the test no desktop.
class MemoryKeyring final : public KeyringBackend {
public:
    // An item that was never written comes back as an empty optional, with the rest of the answer
    // left at its default.
    KeyringAnswer read(const KeyringItem& item) override
    {
        const auto found = m_items.find(key(item));
        return {found == m_items.end() ? std::nullopt : std::optional(found->second), {}};
    }
    // The label-like middle argument is unnamed and not kept. Writing twice under one key replaces
    // the earlier value, since the map entry is assigned and not inserted.
    std::string write(const KeyringItem& item, const std::string&, const std::string& value) override
    {
        m_items[key(item)] = value;
        return {};
    }
    // Erasing a key that is not in the map changes nothing and gives the same empty answer as
    // erasing one that is.
    std::string remove(const KeyringItem& item) override
    {
        m_items.erase(key(item));
        return {};
    }

private:
    // The line breaks keep neighbouring parts apart: service "ab" with account "c" and service "a"
    // with account "bc" would both read "abc" if simply joined. The place goes in as a number, so
    // one service and account in two places are two entries.
    static std::string key(const KeyringItem& item)
    {
        return item.service + '\n' + item.account + '\n' + std::to_string(int(item.place));
    }
    std::map<std::string, std::string> m_items;
};

// A new keyring is made on every call, so two sets of services over the same folder share the
// store file but no secrets.
AccountsServices::Options options(const QTemporaryDir& folder, bool writer)
{
    AccountsServices::Options made;
    made.storePath = folder.filePath(QStringLiteral("AccountsAndSources.sqlite"));
    made.writer = writer;
    made.keyring = std::make_shared<MemoryKeyring>();
    return made;
}

} // namespace

// Compares three views of the start-up in turn: the declared steps, those marked pending, and
// those that performed() lists after running.
TEST(ApplicationStartup, TheServicesComeUpInTheOrderOfTheStartUp)
{
    // Declared before the services so that it is destroyed after them: the directory goes away
    // with this object, and the store file lies inside it.
    QTemporaryDir folder;
    AccountsServices accounts(options(folder, true));
    ApplicationStartup startup(accounts);

    QStringList names;
    for (const ApplicationStartup::Step& step : startup.initialisationSteps())
        names.append(step.name);
    // List equality also compares order, so adding, dropping or moving a step fails here until the
    // expected names are changed with it.
    EXPECT_EQ(names,
        (QStringList{"PersistenceController.shared", "FileSystemMonitor(persistentContainer:)", "AppController",
            "FrameSourceSearch.shared", "AWSConnection::InitAwsAPI", "viewContext.mergePolicy",
            "ExternalAccountsManager.shared", "DictionaryDefaultsStore.startObserving", "FileSystemMonitor.startMonitoring",
            "ExternalTableMonitor.startMonitoring", "PostHogAnalytics.shared", "AuthController.configure",
            "ModelProvisioningCoordinator.onModelInstalled", "ModelDownloadActivityPresenter",
            "ModelProvisioningCoordinator.refreshState", "warmUpLocalModel"}));

    // Only the services this build lacks wait; the file index and its search
    // are Open Quickly's, done by their owner.
    const auto pendingOf = [](const std::vector<ApplicationStartup::Step>& steps) {
        // A step counts as waiting when its pending text is not empty; the names keep the order of
        // the steps.
        QStringList pending;
        for (const ApplicationStartup::Step& step : steps)
            if (!step.pending.isEmpty())
                pending.append(step.name);
        return pending;
    };
    EXPECT_EQ(pendingOf(startup.initialisationSteps()),
        (QStringList{"DictionaryDefaultsStore.startObserving",
            "ModelProvisioningCoordinator.onModelInstalled", "ModelDownloadActivityPresenter",
            "ModelProvisioningCoordinator.refreshState", "warmUpLocalModel"}))
        << "without the intelligence services the assistant's steps wait";
    EXPECT_EQ(pendingOf(startup.terminationSteps()), (QStringList{"crash reporting profiler stop"}));

    startup.initialise();
    // The list of performed steps is read after both calls, so a second run that repeated the work
    // would show as doubled names.
    startup.initialise(); // once only
    // Of the sixteen declared steps five are pending and four are performed. The other seven,
    // "AppController" among them, belong to neither list, so a step that is not pending need not
    // appear here.
    EXPECT_EQ(startup.performed(),
        (QStringList{"PersistenceController.shared", "AWSConnection::InitAwsAPI", "ExternalAccountsManager.shared",
            "ExternalTableMonitor.startMonitoring"}));
    EXPECT_TRUE(QFileInfo::exists(accounts.storePath()));
    // These two stop the test on failure because the pointers are dereferenced further down.
    ASSERT_TRUE(accounts.manager());
    ASSERT_TRUE(accounts.monitor());
    EXPECT_TRUE(accounts.monitor()->isMonitoringEnabled());
    EXPECT_TRUE(accounts.storeProblem().isEmpty());

    // The manager's start-up work waits for the store to report ready, on the
    // next turn of the event loop.
    EXPECT_FALSE(accounts.isReady());
    // Attached before the event loop turns, so a signal sent from the loop cannot be missed.
    // Attaching it after the wait would leave the count at zero.
    vorn::test::SignalRecorder<> changed(accounts.manager(), &ExternalAccountsManager::accountsChanged);
    // Both halves are needed: the store being ready does not by itself show that the manager has
    // announced its accounts.
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return accounts.isReady() && changed.count() > 0; }));

    // An account's secret saved now reaches the documents' engines with the next request.
    const QString id = accounts.manager()->createAccount(AccountType::motherDuck);
    ASSERT_TRUE(accounts.context()->account(id)->kindObject()->setSecureValue(QStringLiteral("tok"), QStringLiteral("token_")).succeeded());
    // The first call hands out the loader and the second runs it.
    EXPECT_EQ(accounts.credentialsLoader()().motherDuckCredentials(), std::optional<std::string>("tok"));

    startup.terminate();
    // Skips the four start-up names checked above, leaving what terminate() added. One more
    // performed start-up step would shift this offset. The pending profiler stop is absent, and
    // the monitor stops before the AWS client shuts down.
    EXPECT_EQ(startup.performed().mid(4), (QStringList{"ExternalTableMonitor stop", "AWSConnection::ShutdownAwsAPI"}));
    EXPECT_FALSE(accounts.monitor()->isMonitoringEnabled());
}

TEST(ApplicationStartup, TheRememberedDescriptionsAreObservedFromTheStartUp)
{
    QTemporaryDir folder;
    AccountsServices accounts(options(folder, true));
    DictionaryDefaultsStore defaults(folder.filePath(QStringLiteral("DictionaryDefaults.sqlite")));
    ASSERT_TRUE(defaults.isAvailable());
    // The second argument is the place of the intelligence services, absent here; the store is
    // passed by address and so must outlive the start-up.
    ApplicationStartup startup(accounts, nullptr, &defaults);
    // Looks at one step by name and ignores the others; that the step is really there is settled
    // by the performed() check below.
    for (const ApplicationStartup::Step& step : startup.initialisationSteps()) {
        if (step.name == QStringLiteral("DictionaryDefaultsStore.startObserving")) {
            EXPECT_TRUE(step.pending.isEmpty()) << "the store is part of this build";
        }
    }
    // Checked before and after initialise(), so the observing is tied to that call and not to the
    // making of the store or of the start-up.
    EXPECT_FALSE(defaults.isObserving());
    startup.initialise();
    EXPECT_TRUE(defaults.isObserving());
    EXPECT_TRUE(startup.performed().contains(QStringLiteral("DictionaryDefaultsStore.startObserving")));
    startup.terminate();
}

TEST(ApplicationStartup, AnInstanceThatDoesNotOwnTheLockOnlyReadsTheAccounts)
{
    QTemporaryDir folder;
    {
        // The inner scope ends this writing instance before the reading one is made, leaving one
        // account in the store file.
        AccountsServices first(options(folder, true));
        ApplicationStartup startup(first);
        startup.initialise();
        first.manager()->createAccount(AccountType::postgres);
        startup.terminate();
    }
    // Same folder, hence the same store file, but opened without the right to write.
    AccountsServices second(options(folder, false));
    ApplicationStartup startup(second);
    startup.initialise();
    ASSERT_TRUE(vorn::test::processEventsUntil([&] { return second.isReady(); }));
    // Lets work that readiness itself has queued run before the accounts are counted.
    vorn::test::drainEvents();
    EXPECT_EQ(second.manager()->accounts().size(), 1);
    // The writing instance in the first test has its monitor enabled at this point; here the same
    // start-up leaves it off.
    EXPECT_FALSE(second.monitor()->isMonitoringEnabled());
    // A refused creation shows as an empty id.
    EXPECT_TRUE(second.manager()->createAccount(AccountType::aws).isEmpty());
    QString problem;
    EXPECT_FALSE(second.context()->ensureWritable(&problem));
    startup.terminate();
}

TEST(ApplicationStartup, AnInterruptedModelDownloadResumesWithTheStartUp)
{
    QTemporaryDir folder;
    // An ini file in the temporary folder keeps the test away from the settings of the user who
    // runs it. It is passed on by address, so it is declared before the services that use it.
    QSettings settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    // Nothing answers at this address: the resumed download fails, and says so.
    settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_URL"), QStringLiteral("http://127.0.0.1:9/m.gguf"));
    // Sixty-four characters is the length of a SHA-256 in hexadecimal. The resume file below
    // repeats the same text and the same address, so both describe one model.
    settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_SHA256"), QString(64, QLatin1Char('b')));
    IntelligenceServices::Options made;
    made.settings = &settings;
    made.modelsDirectory = folder.filePath(QStringLiteral("Models"));
    IntelligenceServices intelligence(made);
    const ModelDescriptor model = *intelligence.models().descriptor();
    // The directories must exist first, or opening the two files below for writing would fail.
    ASSERT_TRUE(intelligence.store().ensureDirectories(nullptr));
    // Stages a download that stopped partway: the part file holds the four bytes "GGUF" and the
    // resume file gives a total of 10, so 4 of 10 bytes are there.
    for (const QString& path : {intelligence.store().partFilePath(model), intelligence.store().resumeFilePath(model)}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path.endsWith(QLatin1String(".part")) ? QByteArray("GGUF")
                                                          : QByteArray(R"({"url":"http://127.0.0.1:9/m.gguf","sha256":")")
                + QByteArray(64, 'b') + QByteArray(R"(","etag":"","total":10})"));
    }
    AccountsServices accounts(options(folder, true));
    // With the intelligence services passed in, the refresh step is performed, where the first
    // test finds it pending.
    ApplicationStartup startup(accounts, &intelligence);
    const vorn::test::CapturedMessages failure;
    startup.initialise();
    EXPECT_TRUE(startup.performed().contains(QStringLiteral("ModelProvisioningCoordinator.refreshState")));
    // Read before the test turns the event loop, so the download is seen under way before its
    // failure is waited for.
    EXPECT_EQ(intelligence.models().state().kind, ModelInstallState::Kind::downloading);
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return intelligence.models().state().kind == ModelInstallState::Kind::failed; }, 30000));
    EXPECT_TRUE(intelligence.models().state().canResume) << "the part is kept for the next try";
}
