#include "VornTrevani/S3Folder/S3FolderPaths.h"

#include "VornTrevani/Platform/BuildEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace vorn::s3folder {

namespace {

// A folder of the user's own that no one else may enter (made when missing).
bool ensurePrivateFolder(const QString& folder, QString* error)
{
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QStringLiteral("The folder %1 cannot be made.").arg(folder);
        return false;
    }
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 0077) != 0) {
        if (error)
            *error = QStringLiteral("The folder %1 is not private to this user.").arg(folder);
        return false;
    }
    return true;
}

} // namespace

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

std::optional<QString> controlSocketPath(QString* error)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QString folder;
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QFile::decodeName(runtime)))
        folder = QDir(QFile::decodeName(runtime)).filePath(QStringLiteral("vorn-trevani"));
    else
        folder = QDir(QDir::tempPath()).filePath(QStringLiteral("vorn-trevani-%1").arg(::geteuid()));
    if (!ensurePrivateFolder(folder, error))
        return std::nullopt;
    return QDir(folder).filePath(QStringLiteral("file-provider"));
}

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

} // namespace vorn::s3folder
