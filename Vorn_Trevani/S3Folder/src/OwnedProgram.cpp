/*
 * Runs one child program that is not meant to outlive its owner: Linux signals it when the
 * application dies, and the destructor ends it otherwise. A failed start is told by the false
 * result of start(), not by ended().
 */
#include "VornTrevani/S3Folder/OwnedProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace vorn::s3folder {

OwnedProgram::OwnedProgram(QObject* parent)
    : QObject(parent)
{
    connect(&m_process, &QProcess::finished, this, &OwnedProgram::ended);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setInputChannelMode(QProcess::ManagedInputChannel);
    // In the child, between fork and exec: only async-signal-safe calls.
    m_process.setChildProcessModifier([parent = ::getpid()] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The application may have ended between fork and the line above.
        if (::getppid() != parent)
            ::_exit(0);
    });
}

OwnedProgram::~OwnedProgram()
{
    // No "ended" from a half-destroyed owner.
    disconnect(&m_process, nullptr, this, nullptr);
    end();
}

// Call this from a thread that lives as long as the program, because Linux ties the death signal
// to the thread that forked. The log is emptied at each start; if it cannot be opened, output is
// discarded and the program starts all the same.
bool OwnedProgram::start(const QString& program, const QStringList& arguments, const QString& logFile)
{
    if (isRunning())
        return false;
    QString output = QProcess::nullDevice();
    if (!logFile.isEmpty() && QDir().mkpath(QFileInfo(logFile).absolutePath())) {
        QFile file(logFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            output = logFile;
        }
    }
    m_process.setStandardOutputFile(output, QIODevice::Append);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    return m_process.waitForStarted(5000);
}

bool OwnedProgram::isRunning() const { return m_process.state() != QProcess::NotRunning; }

qint64 OwnedProgram::processId() const { return m_process.processId(); }

void OwnedProgram::requestEnd()
{
    if (isRunning())
        m_process.terminate();
}

// waitForFinished() delivers the finished signal, so ended() is emitted from inside this call
// unless it was disconnected before.
void OwnedProgram::end(int waitMs)
{
    if (!isRunning())
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(waitMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

} // namespace vorn::s3folder
