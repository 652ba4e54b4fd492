// Credentials that stop working: the request fails, and the desktop shows
// the sign-in prompt naming the account, whose "Sign In..." opens the
// application; a secret replaced in place is used at once. The desktop's
// notification service is played by this test on the program's private bus.

#include "MountedFolder.h"

#include "SignInPrompt.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

#include <gmock/gmock.h>

using namespace vorn::fp::test;
using ::testing::ElementsAre;

namespace {

// Follows a refused secret from a failed read, through a desktop notification and its button, to
// the opened application and a read with the right secret. The folder runs as a separate process
// and meets the test in three places: the keyring, the mounted files and the session bus. The fake
// notification service lives in the test's own thread, so its slots run only while the test
// processes events, not while it waits for a program. The mounted folder is shared by the whole
// test program, so a test that restarts it with other arguments has to start it plainly again.
MountedFolder& folder = MountedFolder::shared();

// org.freedesktop.Notifications, recording what it is asked to show.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One Notify call as received. The id is the entry's place in the list, counted from 1.
    struct Shown {
        uint id;
        QString summary;
        QString body;
        QStringList actions;
    };

    bool registerOnBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The object is exported before the name is claimed, so a caller that finds the service
        // also finds its methods. ExportAllSlots publishes the slots alone; the two signals are
        // therefore built by hand as messages.
        return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots)
            && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    // Gives the name up before the object, so no caller finds the service without its methods, and
    // a later fixture can claim both again.
    ~FakeNotifications() override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    }

    // The user presses a button of a shown notification.
    void press(uint id, const QString& key)
    {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        // The order and types are the signal's signature: an unsigned id, then the key of the
        // action, not its label.
        signal << id << key;
        QDBusConnection::sessionBus().send(signal);
    }

    // Both lists are filled by the slots, hence only grow while events are processed.
    QList<Shown> shown;
    QList<uint> closed;

public slots:
    // The id of a notification to replace is ignored, so a replacement would be counted as one
    // more shown.
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body, const QStringList& actions,
        const QVariantMap&, int)
    {
        // The size is read before the append here and after it in the return: the first call
        // stores 1 and returns 1.
        shown.append({uint(shown.size() + 1), summary, body, actions});
        return uint(shown.size());
    }
    void CloseNotification(uint id)
    {
        closed.append(id);
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("NotificationClosed"));
        // The cast matters: a bare 3 would travel as a signed integer and change the signal's
        // signature.
        signal << id << uint(3);
        QDBusConnection::sessionBus().send(signal);
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // Qt sends the return value first and then each non-const reference as a further output, so
    // the caller receives four strings.
    QString GetServerInformation(QString& vendor, QString& version, QString& spec)
    {
        vendor = QStringLiteral("tests");
        version = QStringLiteral("1");
        spec = QStringLiteral("1.2");
        return QStringLiteral("fake");
    }
};

class SignInPrompt : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here also leaves the bus name unclaimed, and the test body does not run.
        if (const std::optional<std::string> why = fuseUnavailable())
            GTEST_SKIP() << *why;
        ASSERT_TRUE(notifications.registerOnBus());
    }

    // Sets the account's secret in the keyring (the store keeps its key).
    static void setSecret(const std::string& secret)
    {
        QString problem;
        // Reading is enough: the row holds only the name under which the keyring keeps the secret,
        // and the secret is overwritten under that same name.
        const auto store = vorn::AccountsStore::open(folder.accountsStore(), vorn::AccountsStore::Access::readOnly, &problem);
        ASSERT_TRUE(store) << problem.toStdString();
        const auto rows = store->fetchRows(vorn::kindEntity(vorn::AccountType::aws), &problem);
        ASSERT_TRUE(rows && !rows->empty());
        const QString key = rows->front().values.value(QStringLiteral("secretAccessKey_")).toString();
        ASSERT_EQ(folder.keychain().setValue(secret, key.toStdString()), "");
    }

    FakeNotifications notifications;
    QTemporaryDir local;
};

TEST_F(SignInPrompt, RefusedKeysFailTheRequestAndTheNotificationOpensTheApplication)
{
    folder.put("alpha", "prompt/unread.txt", "not read before");
    // Lists the new object while the keys still work, without reading its content. The later cat
    // then has to ask S3 for the bytes and cannot be served from an earlier read.
    const Ran refreshed = runProgram(folder.executable(), {QStringLiteral("action"), QStringLiteral("refresh"), folder.inFolder(QStringLiteral("alpha"))});
    ASSERT_TRUE(refreshed.succeeded());
    ASSERT_TRUE(QFileInfo::exists(folder.inFolder(QStringLiteral("alpha/prompt/unread.txt"))));

    // The application to open is a script that writes what it was asked to open.
    const QString marker = local.filePath(QStringLiteral("opened"));
    const QString application = local.filePath(QStringLiteral("application.sh"));
    QFile script(application);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho \"$*\" > '%1'\n").arg(marker).toUtf8());
    // Closed before use: this writes the buffered text out, and Linux refuses to execute a file
    // that is still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    folder.stop();
    setSecret("a-key-that-stopped-working");
    folder.start({QStringLiteral("--application"), application});
    const Ran denied = runProgram(QStringLiteral("cat"), {folder.inFolder(QStringLiteral("alpha/prompt/unread.txt"))});
    EXPECT_NE(denied.exitCode, 0);
    EXPECT_THAT(denied.errors.toStdString(), ::testing::HasSubstr("Permission denied"));

    // The prompt's call can only be answered here, since runProgram blocks without processing
    // events.
    ASSERT_TRUE(vorn::test::processEventsUntil([this] { return !notifications.shown.isEmpty(); }, 10000)) << folder.log().toStdString();
    const FakeNotifications::Shown prompt = notifications.shown.first();
    EXPECT_EQ(prompt.summary, QStringLiteral("Authentication Required"));
    // The account that failed, and what S3 said of its keys.
    EXPECT_THAT(prompt.body.toStdString(),
        ::testing::StartsWith("The keys of the AWS account \u201CAWS 0\u201D (123456789012) no longer work: "));
    EXPECT_THAT(prompt.body.toStdString(), ::testing::EndsWith("\nSign in to give the account a new secret access key."));
    EXPECT_FALSE(prompt.body.contains(QStringLiteral("a-key-that-stopped-working")));
    // Actions come as pairs of key and label, so four strings are two buttons.
    EXPECT_THAT(prompt.actions, ElementsAre(QStringLiteral("sign-in"), QStringLiteral("Sign In..."), QStringLiteral("not-now"), QStringLiteral("Not Now")));
    // More failures while it is shown bring no second prompt.
    (void)runProgram(QStringLiteral("cat"), {folder.inFolder(QStringLiteral("alpha/prompt/unread.txt"))});
    // A second prompt would arrive only while events are processed, so the wait is what gives the
    // next check its meaning.
    vorn::test::processEventsFor(500);
    EXPECT_EQ(notifications.shown.size(), 1);

    notifications.press(prompt.id, QStringLiteral("sign-in"));
    // The shell creates the marker before echo writes to it, so the size is awaited and not mere
    // existence.
    EXPECT_TRUE(vorn::test::processEventsUntil([&] { return QFileInfo(marker).size() > 0 && !notifications.closed.isEmpty(); }, 10000));
    // On an empty list value(0) gives 0, which is no id handed out here, so the check fails
    // instead of crashing.
    EXPECT_EQ(notifications.closed.value(0), prompt.id);
    QFile opened(marker);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    EXPECT_EQ(opened.readAll().trimmed(), QByteArray("vorntrevani://settings/accounts")) << "the account settings";

    // The secret replaced in place: the application says the accounts
    // changed, and the running folder reads with the new secret.
    setSecret(vorntest::AwsFakeServer::secretKey);
    ASSERT_TRUE(runProgram(folder.executable(), {QStringLiteral("accounts-changed")}).succeeded());
    const Ran read = runProgram(QStringLiteral("cat"), {folder.inFolder(QStringLiteral("alpha/prompt/unread.txt"))});
    EXPECT_EQ(read.text(), QStringLiteral("not read before")) << read.errors.toStdString() << folder.log().right(6000).toStdString();
    // Drops the script given as the application, which is gone with this fixture's temporary
    // folder.
    folder.stop();
    folder.start();
}

// Needs no mount or bus. It has a suite name of its own because googletest does not let TEST and
// TEST_F share one.
TEST(SignInPromptText, NamesEachAccountAndWhatFailed)
{
    using vorn::fp::RefusedAccount;
    EXPECT_EQ(vorn::fp::SignInPrompt::explanationFor({}),
        QStringLiteral("You need an active Vorn Trevani account to use this feature. Please sign in to continue."));
    EXPECT_EQ(vorn::fp::SignInPrompt::explanationFor({RefusedAccount{123456789012, "Work", "The key was refused."}}),
        QStringLiteral("The keys of the AWS account \u201CWork\u201D (123456789012) no longer work: The key was refused.\n"
                       "Sign in to give the account a new secret access key."));
    // An account without a name is shown by its number alone, a reason without a full stop gets
    // one, and two accounts turn the last line into the plural.
    EXPECT_EQ(vorn::fp::SignInPrompt::explanationFor({RefusedAccount{1, "", "its secret access key is not in the keyring"},
                  RefusedAccount{2, "B", "refused"}}),
        QStringLiteral("The keys of the AWS account 1 no longer work: its secret access key is not in the keyring.\n"
                       "The keys of the AWS account \u201CB\u201D (2) no longer work: refused.\n"
                       "Sign in to give the accounts new secret access keys."));
}

} // namespace

#include "SignInPromptTests.moc"
