#pragma once
// Showing local files in the user's file manager. The window layer
// implements it over the desktop's file-manager service; tests record it.
//
// Main thread only.

#include <QString>

#include <functional>

namespace vorn {

class AlertPresenter;

class FileRevealer {
public:
    // Runs, on the main thread, when nothing could show the path: no file
    // manager answered and no application opened its folder. May be empty.
    using NotShown = std::function<void()>;

    virtual ~FileRevealer() = default;
    // Opens a viewer on the folder, nothing selected.
    virtual void showFolder(const QString& path, NotShown notShown) = 0;
    // Opens a viewer on the file's folder with the file selected.
    virtual void selectFile(const QString& path, NotShown notShown) = 0;
};

// Shows a file (or folder) selected in the file manager, the road of every
// "Show in File Manager" of a project (the sidebar's, the jump bar's); when
// nothing can show it, an alert says so and where it is, rather than
// nothing happening. `alerts` must outlive the answer.
void revealFileOrSaySo(FileRevealer& revealer, AlertPresenter& alerts, const QString& path);

} // namespace vorn
