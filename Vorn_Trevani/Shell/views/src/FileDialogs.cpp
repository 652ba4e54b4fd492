/*
 * Asks the user for files and folders with the standard dialogs: where to save, rename or move a
 * project, and which files to open. Cancelling is an ordinary answer, given as no value for a
 * location and as an empty list for files. These functions only return the choice; they neither
 * write nor move anything.
 */
#include "VornTrevani/ShellViews/FileDialogs.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/Shell/AppController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace vorn {

namespace {

// Gives the free functions here tr() with one shared translation context.
struct FileDialogTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::FileDialogs)
};

QString projectFilter()
{
    return FileDialogTexts::tr("Vorn Trevani projects (%1)").arg(QStringLiteral("*.vornproj"));
}

// The folder of the project's file, or the home folder while it has no file: "/data/a.vornproj"
// gives "/data".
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
        QFileDialog dialog(parent, purpose == Purpose::save ? FileDialogTexts::tr("Save Project") : FileDialogTexts::tr("Save Project As"),
            QDir(startFolder(document)).filePath(name + QStringLiteral(".vornproj")), projectFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Added by the dialog when the user types a name without a suffix.
        dialog.setDefaultSuffix(QString::fromLatin1(Document::projectExtension));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        chosen = dialog.selectedFiles().front();
        break;
    }
    case Purpose::rename: {
        bool accepted = false;
        chosen = QInputDialog::getText(parent, FileDialogTexts::tr("Rename Project"), FileDialogTexts::tr("Name:"), QLineEdit::Normal,
            name, &accepted);
        // A name of nothing but spaces counts as cancelling.
        if (!accepted || chosen.trimmed().isEmpty())
            return std::nullopt;
        // Stays in the project's folder: " Sales " for "/data/a.vornproj" gives "/data/Sales".
        chosen = QDir(startFolder(document)).filePath(chosen.trimmed());
        break;
    }
    case Purpose::moveTo:
        // The answer here is the folder to move into, not the path of a file as for the other
        // purposes.
        chosen = QFileDialog::getExistingDirectory(parent, FileDialogTexts::tr("Move Project To"), startFolder(document));
        if (chosen.isEmpty())
            return std::nullopt;
        break;
    }
    return chosen;
}

QStringList chooseFilesToOpen(QWidget* parent)
{
    QStringList patterns;
    // Each extension comes without its dot and becomes a pattern; a filter wants its patterns
    // parted by spaces and the filters themselves by ";;".
    for (const std::string& extension : openableFileExtensions())
        patterns.append(QStringLiteral("*.") + QString::fromStdString(extension));
    const QString filter = FileDialogTexts::tr("Projects and data files (%1)").arg(patterns.join(u' ')) + QStringLiteral(";;")
        + FileDialogTexts::tr("All files (%1)").arg(QStringLiteral("*"));
    return QFileDialog::getOpenFileNames(parent, FileDialogTexts::tr("Open"), QDir::homePath(), filter);
}

} // namespace vorn
