#pragma once
// A desktop keyring of the test program's own: a D-Bus session bus
// (dbus-daemon, a child of this process, ended with it) and an unlocked GNOME
// Keyring in a private folder, started before the first test and stopped
// after the last. The process's DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR and
// XDG_DATA_HOME point at them, so the user's own keyring and data are never
// touched.
//
// A keyring that cannot start fails the program (its set-up fails every
// test); the tests never skip.
//
// Register it once per program with PrivateKeyring::shared() from a static
// initializer (before RUN_ALL_TESTS).

#include "VornTrevani/Accounts/SecretServiceKeyring.h"
#include "VornTrevani/TestSupport/PrivateSessionBus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace vorn::test {

class PrivateKeyring : public ::testing::Environment {
public:
    static PrivateKeyring& shared()
    {
        static PrivateKeyring* environment = [] {
            auto* made = new PrivateKeyring();
            ::testing::AddGlobalTestEnvironment(made);
            return made;
        }();
        return *environment;
    }

    // The private folder (the keyrings live in data/keyrings).
    [[nodiscard]] QString folder() const { return m_folder ? m_folder->path() : QString(); }

    void SetUp() override
    {
        // A child process of a test that checks what happens without a
        // keyring asks for none.
        if (qEnvironmentVariableIsSet("VORN_TEST_NO_KEYRING"))
            return;
        m_folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_folder->isValid());
        const QString data = m_folder->filePath(QStringLiteral("data"));
        const QString run = m_folder->filePath(QStringLiteral("run"));
        for (const QString& path : {data, run})
            ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0) << path.toStdString();
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        QStandardPaths::setTestModeEnabled(false);

        // A bus of its own that starts no service by itself: a client asking
        // for the Secret Service before the keyring below has its name would
        // otherwise start a second keyring daemon that outlives the bus.
        m_bus = std::make_unique<PrivateSessionBus>(run);
        ASSERT_TRUE(m_bus->problem().isEmpty()) << m_bus->problem().toStdString();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());

        QProcess keyring;
        keyring.setProgram(QStringLiteral("gnome-keyring-daemon"));
        keyring.setArguments({QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        keyring.start();
        ASSERT_TRUE(keyring.waitForStarted(5000)) << "gnome-keyring-daemon cannot start: " << keyring.errorString().toStdString();
        keyring.write("test-keyring-password");
        keyring.closeWriteChannel();
        ASSERT_TRUE(keyring.waitForFinished(15000));
        ASSERT_EQ(keyring.exitCode(), 0) << keyring.readAllStandardError().toStdString();
        // The keyring takes its name on the bus a moment after it was started.
        std::string problem = SecretServiceKeyring::serviceProblem();
        for (QDeadlineTimer deadline(10000); !problem.empty() && !deadline.hasExpired();) {
            QThread::msleep(20);
            problem = SecretServiceKeyring::serviceProblem();
        }
        ASSERT_TRUE(problem.empty()) << "the private keyring is not usable: " << problem;
    }

    void TearDown() override
    {
        m_bus.reset();
        if (!m_folder)
            return;
        // The keyring daemon leaves with the bus, a moment later: its folder
        // goes once it is gone (it removes its own control folder last).
        m_folder->setAutoRemove(false);
        const QString control = m_folder->filePath(QStringLiteral("run/keyring"));
        QDeadlineTimer deadline(5000);
        while (QFileInfo::exists(control) && !deadline.hasExpired())
            QThread::msleep(20);
        for (int attempt = 0; attempt < 10 && !QDir(m_folder->path()).removeRecursively(); ++attempt)
            QThread::msleep(50);
        m_folder.reset();
    }

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<PrivateSessionBus> m_bus;
};

} // namespace vorn::test
