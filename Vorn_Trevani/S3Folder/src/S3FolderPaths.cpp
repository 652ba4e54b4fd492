/*
 * Names the places the S3 folder uses and looks at the condition of its mount. Nothing is kept
 * between calls; each check asks the system anew.
 */
#include "VornTrevani/S3Folder/S3FolderPaths.h"

#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/PrivateRuntime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <QProcess>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vorn::s3folder {

// Empty when there is no such path, so test the result before building on it.
QString mountPoint()
{
    return BuildEnvironment::cloudStoragePath(FileProviderDomain::s3()).value_or(QString());
}

QString homeLink() { return QDir(QDir::homePath()).filePath(QStringLiteral("s3")); }

QString cacheFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(cache).filePath(QStringLiteral("vorn-trevani/s3"));
}

QString logFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(cache).filePath(QStringLiteral("vorn-trevani"));
}

std::optional<QString> controlSocketPath(QString* error)
{
    const std::optional<QString> folder = privateRuntimeFolder(error);
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(QStringLiteral("file-provider"));
}

// A mounted file system has another device number than the parent folder, while a plain folder
// shares it. A missing path or a dead mount fails stat and counts as not mounted.
bool isMounted(const QString& path)
{
    struct stat here {};
    struct stat parent {};
    const QByteArray encoded = QFile::encodeName(QDir::cleanPath(path));
    const QByteArray above = QFile::encodeName(QFileInfo(QDir::cleanPath(path)).absolutePath());
    if (::stat(encoded.constData(), &here) != 0 || ::stat(above.constData(), &parent) != 0)
        return false;
    return here.st_dev != parent.st_dev;
}

// A FUSE mount whose program is gone answers ENOTCONN; a missing folder gives ENOENT and is not
// dead.
bool isDeadMount(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(QDir::cleanPath(path)).constData(), &info) != 0 && errno == ENOTCONN;
}

// Detaches lazily, so open files do not hold it up. Success is judged by the folder afterwards,
// not by the command's result.
bool unmountFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const QByteArray encoded = QFile::encodeName(clean);
    if (::geteuid() == 0)
        ::umount2(encoded.constData(), MNT_DETACH);
    else
        QProcess::execute(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), clean});
    struct stat info {};
    return ::stat(encoded.constData(), &info) == 0 && !isMounted(path);
}

} // namespace vorn::s3folder
