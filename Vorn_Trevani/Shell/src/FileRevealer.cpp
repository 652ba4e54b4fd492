/*
 * Asks the revealer to show a file and, if it reports failure, warns the user with the file's name
 * and full path.
 */
#include "VornTrevani/Shell/FileRevealer.h"

#include "VornTrevani/Platform/AlertPresenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorn {

void revealFileOrSaySo(FileRevealer& revealer, AlertPresenter& alerts, const QString& path)
{
    // The path is copied into the callback but the presenter is held by reference, so it must
    // outlive any call the revealer makes.
    revealer.selectFile(path, [&alerts, path] {
        Alert alert;
        alert.style = Alert::Style::warning;
        alert.message = QCoreApplication::translate("vorn::FileRevealer", "\u201c%1\u201d cannot be shown")
                            .arg(QFileInfo(path).fileName());
        alert.informativeText = QCoreApplication::translate("vorn::FileRevealer",
            "No file manager answered, and no application opens its folder. It is at %1.")
                                    .arg(QDir::toNativeSeparators(path));
        alert.buttons = {Alert::okTitle()};
        alerts.runModal(alert);
    });
}

} // namespace vorn
