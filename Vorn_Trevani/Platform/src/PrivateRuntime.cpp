/*
 * Provides a runtime folder restricted to the current user, and identifies the user at the other
 * end of a local socket.
 */
#include "VornTrevani/Platform/PrivateRuntime.h"

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vorn {

bool ensurePrivateFolder(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // Making the folder first and accepting EEXIST leaves no gap between a test for existence and
    // the creation. What already exists is judged below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("%1 cannot be made: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat status {};
    // lstat does not follow a symbolic link, so a link to a folder is refused. No group or other
    // permission bit may be set: 0700 passes, while 0750 fails because 0750 & 077 leaves 050.
    if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()
        || (status.st_mode & 077) != 0) {
        if (error)
            *error = QStringLiteral("%1 is not a folder private to this user.").arg(path);
        return false;
    }
    return true;
}

std::optional<QString> privateRuntimeFolder(QString* error)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QString folder;
    // An unset or relative path falls back to the shared temporary folder, where the user id in
    // the name keeps users apart.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QFile::decodeName(runtime)))
        folder = QDir(QFile::decodeName(runtime)).filePath(QStringLiteral("vorn-trevani"));
    else
        folder = QDir(QDir::tempPath()).filePath(QStringLiteral("vorn-trevani-%1").arg(::geteuid()));
    if (!ensurePrivateFolder(folder, error))
        return std::nullopt;
    return folder;
}

std::optional<unsigned> peerUserId(qintptr socketDescriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof credentials)
        return std::nullopt;
    return unsigned(credentials.uid);
}

bool isSameUserPeer(qintptr socketDescriptor)
{
    const std::optional<unsigned> uid = peerUserId(socketDescriptor);
    // A peer whose user cannot be determined counts as a different user.
    return uid && *uid == unsigned(::geteuid());
}

} // namespace vorn
