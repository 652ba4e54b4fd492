#pragma once
// Shows files in the desktop's file manager through its D-Bus service
// (org.freedesktop.FileManager1: ShowFolders, ShowItems). Without that
// service (or when it fails) the folder is opened with the desktop's default
// handler instead. Paths travel as file URLs; nothing goes through a shell.
//
// Main thread only.

#include "VornTrevani/Shell/FileRevealer.h"

#include <QObject>

namespace vorn {

class FileManagerRevealer final : public QObject, public FileRevealer {
    Q_OBJECT

public:
    using QObject::QObject;

    void showFolder(const QString& path) override;
    void selectFile(const QString& path) override;

private:
    // Calls `method` with the file URL of `path`; opens `fallbackFolder` on failure.
    void call(const QString& method, const QString& path, const QString& fallbackFolder);
};

} // namespace vorn
