#include "VornTrevani/ShellViews/FileDialogs.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/Shell/AppController.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace vorn {

namespace {

const QString projectFilter = QStringLiteral("Vorn Trevani projects (*.vornproj)");

QString startFolder(const Document& document)
{
    return document.fileName().isEmpty() ? QDir::homePath() : QFileInfo(document.fileName()).absolutePath();
}

} // namespace

std::optional<QString> FileDialogSaveLocations::chooseLocation(const Document& document, Purpose purpose)
{
    QWidget* parent = QApplication::activeWindow();
    const QString name = AppController::displayName(document);
    QString chosen;
    switch (purpose) {
    case Purpose::save:
    case Purpose::saveAs: {
        QFileDialog dialog(parent, purpose == Purpose::save ? QStringLiteral("Save Project") : QStringLiteral("Save Project As"),
            QDir(startFolder(document)).filePath(name + QStringLiteral(".vornproj")), projectFilter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QString::fromLatin1(Document::projectExtension));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        chosen = dialog.selectedFiles().front();
        break;
    }
    case Purpose::rename: {
        bool accepted = false;
        chosen = QInputDialog::getText(parent, QStringLiteral("Rename Project"), QStringLiteral("Name:"), QLineEdit::Normal,
            name, &accepted);
        if (!accepted || chosen.trimmed().isEmpty())
            return std::nullopt;
        chosen = QDir(startFolder(document)).filePath(chosen.trimmed());
        break;
    }
    case Purpose::moveTo:
        chosen = QFileDialog::getExistingDirectory(parent, QStringLiteral("Move Project To"), startFolder(document));
        if (chosen.isEmpty())
            return std::nullopt;
        break;
    }
    return chosen;
}

QStringList chooseFilesToOpen(QWidget* parent)
{
    QStringList patterns;
    for (const std::string& extension : openableFileExtensions())
        patterns.append(QStringLiteral("*.") + QString::fromStdString(extension));
    const QString filter = QStringLiteral("Projects and data files (%1);;All files (*)").arg(patterns.join(u' '));
    return QFileDialog::getOpenFileNames(parent, QStringLiteral("Open"), QDir::homePath(), filter);
}

} // namespace vorn
