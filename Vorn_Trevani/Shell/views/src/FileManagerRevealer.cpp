#include "VornTrevani/ShellViews/FileManagerRevealer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <memory>
#include <utility>

namespace vorn {

namespace {

// An opener that has not ended after this long has shown something (some
// hand the folder over and wait for the viewer they started).
constexpr int openerWaitMs = 10000;

// xdg-open hands the folder to the desktop's handler for folders; its exit
// status says whether one took it (no handler: 3, a handler that failed: 4).
void openWithXdgOpen(const QUrl& folder, std::function<void(bool)> done)
{
    auto answered = std::make_shared<std::function<void(bool)>>(std::move(done));
    const auto answer = [answered](bool opened) {
        if (*answered)
            std::exchange(*answered, nullptr)(opened);
    };
    auto* process = new QProcess();
    QObject::connect(process, &QProcess::finished, process, [process, answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && code == 0);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, answer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        answer(false);
        process->deleteLater();
    });
    QTimer::singleShot(openerWaitMs, process, [answer] { answer(true); });
    process->start(QStringLiteral("xdg-open"), {folder.toString(QUrl::FullyEncoded)});
}

} // namespace

FileManagerRevealer::FileManagerRevealer(QObject* parent, FolderOpener openFolder)
    : QObject(parent)
    , m_openFolder(openFolder ? std::move(openFolder) : FolderOpener(openWithXdgOpen))
{
}

void FileManagerRevealer::showFolder(const QString& path, NotShown notShown)
{
    call(QStringLiteral("ShowFolders"), path, path, std::move(notShown));
}

void FileManagerRevealer::selectFile(const QString& path, NotShown notShown)
{
    call(QStringLiteral("ShowItems"), path, QFileInfo(path).absolutePath(), std::move(notShown));
}

void FileManagerRevealer::openFolder(const QString& folder, NotShown notShown)
{
    // Told from the event loop: the caller may ask the user (a modal alert),
    // which must not run inside the opener's own signal.
    m_openFolder(QUrl::fromLocalFile(folder), [self = QPointer<FileManagerRevealer>(this), notShown = std::move(notShown)](bool opened) {
        if (!opened && notShown && self)
            QTimer::singleShot(0, self, notShown);
    });
}

void FileManagerRevealer::call(const QString& method, const QString& path, const QString& fallbackFolder, NotShown notShown)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(fallbackFolder, std::move(notShown));
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"), method);
    message << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, fallbackFolder, notShown = std::move(notShown)] {
        if (QDBusPendingReply<>(*watcher).isError())
            openFolder(fallbackFolder, notShown);
        watcher->deleteLater();
    });
}

} // namespace vorn
