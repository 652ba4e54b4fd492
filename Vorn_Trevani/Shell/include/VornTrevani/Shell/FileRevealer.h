#pragma once
// Showing local files in the user's file manager. The window layer
// implements it over the desktop's file-manager service; tests record it.
//
// Main thread only.

#include <QString>

namespace vorn {

class FileRevealer {
public:
    virtual ~FileRevealer() = default;
    // Opens a viewer on the folder, nothing selected.
    virtual void showFolder(const QString& path) = 0;
    // Opens a viewer on the file's folder with the file selected.
    virtual void selectFile(const QString& path) = 0;
};

} // namespace vorn
