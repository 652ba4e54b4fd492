#pragma once
// Shows files in the desktop's file manager through its D-Bus service
// (org.freedesktop.FileManager1: ShowFolders, ShowItems). Without that
// service (or when it fails) the folder is opened with the desktop's default
// handler instead (xdg-open); when that fails too, the caller hears that
// nothing showed it. Paths travel as file URLs; nothing goes through a shell.
//
// Main thread only.

#include "VornTrevani/Shell/FileRevealer.h"

#include <QObject>
#include <QUrl>

#include <functional>

namespace vorn {

class FileManagerRevealer final : public QObject, public FileRevealer {
    Q_OBJECT

public:
    // Opens a folder with the desktop's default handler and answers, once,
    // whether one took it (empty: xdg-open, its exit status).
    using FolderOpener = std::function<void(const QUrl& folder, std::function<void(bool opened)> done)>;

    explicit FileManagerRevealer(QObject* parent = nullptr, FolderOpener openFolder = {});

    void showFolder(const QString& path, NotShown notShown) override;
    void selectFile(const QString& path, NotShown notShown) override;

private:
    // Calls `method` with the file URL of `path`; opens `fallbackFolder` on failure.
    void call(const QString& method, const QString& path, const QString& fallbackFolder, NotShown notShown);
    void openFolder(const QString& folder, NotShown notShown);

    FolderOpener m_openFolder;
};

} // namespace vorn
