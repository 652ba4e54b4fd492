/*
 * Writes a bus configuration, launches dbus-daemon on it and reads back the address the daemon
 * prints, all inside the constructor, which blocks until that is done or has failed. Callers then
 * check problem(), which is empty on success, before they connect to address(). stop(), also run
 * by the destructor, ends the daemon.
 */
#pragma once
// A D-Bus session bus of the test's own: a dbus-daemon child of this process
// (ended with it, whatever way it ends) listening in `runtimeFolder`, which
// starts no service by itself, so a test's fake owns the name it serves.
//
// Header-only; main thread.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <sys/prctl.h>

#include <csignal>
#include <memory>

namespace vorn::test {

class PrivateSessionBus {
public:
    // Starts the bus; `problem()` says why when it could not start.
    explicit PrivateSessionBus(const QString& runtimeFolder)
    {
        const QString config = runtimeFolder + QStringLiteral("/bus.conf");
        QFile configFile(config);
        if (!configFile.open(QIODevice::WriteOnly)) {
            m_problem = QStringLiteral("the bus configuration can't be written");
            return;
        }
        // The socket is made inside the folder given for %1, and own="*" lets a test's fake claim
        // whatever name it needs.
        configFile.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                        "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                        "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>"
                                        "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                        "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                             .arg(runtimeFolder)
                             .toUtf8());
        // Closing flushes the text to disk before the daemon opens it.
        configFile.close();
        m_daemon = std::make_unique<QProcess>();
        m_daemon->setProgram(QStringLiteral("dbus-daemon"));
        // With --nofork the daemon stays the direct child, so terminate() and the parent-death
        // signal reach it.
        m_daemon->setArguments({QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
            QStringLiteral("--print-address=1")});
        // Runs in the child between fork and exec; the setting survives the exec, so the daemon
        // gets SIGTERM even if the test crashes and no destructor runs.
        m_daemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_daemon->start();
        if (!m_daemon->waitForStarted(5000)) {
            m_problem = QStringLiteral("dbus-daemon cannot start: ") + m_daemon->errorString();
            return;
        }
        QByteArray address;
        // The address may come in pieces, so reading goes on to the newline; 5000 ms limits each
        // wait, not the whole loop.
        while (!address.contains('\n') && m_daemon->waitForReadyRead(5000))
            address += m_daemon->readAllStandardOutput();
        m_address = QString::fromUtf8(address.trimmed());
        if (m_address.isEmpty())
            m_problem = QStringLiteral("dbus-daemon gave no address: ") + QString::fromUtf8(m_daemon->readAllStandardError());
    }

    ~PrivateSessionBus() { stop(); }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    [[nodiscard]] const QString& address() const noexcept { return m_address; }
    [[nodiscard]] const QString& problem() const noexcept { return m_problem; }

    void stop()
    {
        // Makes a second call harmless, such as the destructor's after an explicit stop().
        if (!m_daemon)
            return;
        m_daemon->terminate();
        m_daemon->waitForFinished(5000);
        m_daemon.reset();
    }

private:
    std::unique_ptr<QProcess> m_daemon;
    QString m_address;
    QString m_problem;
};

} // namespace vorn::test
