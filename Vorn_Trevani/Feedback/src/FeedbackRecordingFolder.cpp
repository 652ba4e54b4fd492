#include "VornTrevani/Feedback/FeedbackRecordingFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sys/stat.h>
#include <cerrno>
#include <unistd.h>

namespace vorn {

namespace {

const QLatin1String prefix("feedback-recording-");
const QLatin1String suffix(".webm");

// A real folder of ours that nobody else may read.
bool isPrivateFolder(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

bool makePrivateFolder(const QString& path)
{
    if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
}

// The session's runtime folder is the user's own (0700) and emptied at
// logout. A session without one (no login manager) gets a private folder of
// ours in the temporary folder instead.
QString runtimeFolder()
{
    const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
    if (!session.isEmpty())
        return QFile::decodeName(session);
    return QDir(QDir::tempPath()).filePath(QStringLiteral("vorn-trevani-runtime-%1").arg(::getuid()));
}

// Where the folder is, whether or not it exists.
QString recordingFolderPath()
{
    return QDir(runtimeFolder()).filePath(QStringLiteral("feedback-recordings"));
}

} // namespace

std::optional<QString> feedbackRecordingFolder()
{
    const QString runtime = runtimeFolder();
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && !makePrivateFolder(runtime))
        return std::nullopt;
    const QString folder = recordingFolderPath();
    if (!makePrivateFolder(folder))
        return std::nullopt;
    return folder;
}

std::optional<QString> newFeedbackRecordingPath()
{
    const std::optional<QString> folder = feedbackRecordingFolder();
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + suffix);
}

bool isFeedbackRecording(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(recordingFolderPath()) && info.fileName().startsWith(prefix)
        && info.fileName().endsWith(suffix);
}

void removeFeedbackRecording(const QString& path)
{
    if (isFeedbackRecording(path))
        QFile::remove(path);
}

void emptyFeedbackRecordingFolder()
{
    // Only a folder that is really ours is emptied.
    const QString folder = recordingFolderPath();
    if (!isPrivateFolder(folder))
        return;
    const QStringList names = QDir(folder).entryList({prefix + QLatin1Char('*') + suffix}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        QFile::remove(QDir(folder).filePath(name));
}

} // namespace vorn
