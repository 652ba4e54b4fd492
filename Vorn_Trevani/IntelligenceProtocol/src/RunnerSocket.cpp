/*
 * Settles where the runner's socket lives and clears away one whose runner has gone. The lock
 * file's path is derived from the socket's folder, so an overridden socket path moves the lock
 * along with it. A non-blocking flock on that file then tells a live runner from a dead one.
 */
#include "VornTrevani/IntelligenceProtocol/RunnerSocket.h"

#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"
#include "VornTrevani/Platform/PrivateRuntime.h"

#include <CVornCore/Support/OwnedDescriptor.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vorn::runner {

std::optional<QString> socketPath(QString* error)
{
    // A variable set to an empty string counts as unset. A given path is returned as it stands,
    // and error is left untouched.
    if (const QString given = qEnvironmentVariable("VORN_MODEL_RUNNER_SOCKET"); !given.isEmpty())
        return given;
    const std::optional<QString> folder = privateRuntimeFolder(error);
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(QString::fromLatin1(socketFileName));
}

QString lockPathFor(const QString& socket)
{
    return QFileInfo(socket).dir().filePath(QString::fromLatin1(lockFileName));
}

bool removeStaleSocket(const QString& socket)
{
    if (socket.isEmpty() || !QFileInfo::exists(socket))
        return false;
    const QByteArray lock = QFile::encodeName(lockPathFor(socket));
    // Without O_CREAT the probe leaves no lock file behind where there was none.
    const cvorn::OwnedDescriptor descriptor(::open(lock.constData(), O_RDWR | O_CLOEXEC));
    if (descriptor.isOpen() && ::flock(descriptor.get(), LOCK_EX | LOCK_NB) != 0) {
        // A runner holds the lock: its socket is live.
        return false;
    }
    // Nobody holds it (or there is none): the socket is a dead runner's.
    const bool removed = QFile::remove(socket);
    // The lock is kept until the file is gone, so a runner taking the same lock can't start in the
    // middle of the removal.
    if (descriptor.isOpen())
        ::flock(descriptor.get(), LOCK_UN);
    return removed;
}

} // namespace vorn::runner
