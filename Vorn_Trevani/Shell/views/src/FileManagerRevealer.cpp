#include "VornTrevani/ShellViews/FileManagerRevealer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vorn {

void FileManagerRevealer::showFolder(const QString& path)
{
    call(QStringLiteral("ShowFolders"), path, path);
}

void FileManagerRevealer::selectFile(const QString& path)
{
    call(QStringLiteral("ShowItems"), path, QFileInfo(path).absolutePath());
}

void FileManagerRevealer::call(const QString& method, const QString& path, const QString& fallbackFolder)
{
    const auto openFolder = [fallbackFolder] { QDesktopServices::openUrl(QUrl::fromLocalFile(fallbackFolder)); };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"), QStringLiteral("org.freedesktop.FileManager1"), method);
    message << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, openFolder] {
        if (QDBusPendingReply<>(*watcher).isError())
            openFolder();
        watcher->deleteLater();
    });
}

} // namespace vorn
