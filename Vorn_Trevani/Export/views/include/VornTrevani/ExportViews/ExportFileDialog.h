#pragma once
// The save dialog of a file export: Qt's own file dialog (not the desktop's,
// which cannot host the format options) titled "Export Data Frame", "Choose
// a location to save your dataframe." above the folders, the format options
// beside the file list, the name's field "Export As" and the button
// "Export". The type filter follows the chosen
// format, and so does the name's extension ("orders.arrow" becomes
// "orders.xlsx" when Microsoft Excel is chosen); a name typed (or a file
// picked) with the extension of another format chooses that format, and a
// note under the options says so. The written path always ends in its
// format's extension (pathWithExportExtension).
//
// It opens in a folder the user sees and knows: the last one exported to
// in this run, else the folder of the file the frame reads, else the home
// folder.
//
// Accepting a path that is a file the frame reads is refused in the dialog
// with a message (the source would be replaced while it is read); the
// dialog stays open.
//
// A file directly in the mounted S3 folder, or the folder itself, is refused
// with a message whichever destination was chosen (keepFilesOutOfS3Root),
// reached through a link (~/s3) too: that folder lists the buckets, and only
// a bucket can hold a file. For the S3 destination (setS3Root) the dialog
// also starts there.
//
// Main thread only.

#include "VornTrevani/Export/ExportFormat.h"

#include <QFileDialog>

class QLabel;
class QLineEdit;

#include <functional>
#include <optional>

namespace vorn {

class ExportOptionsView;

class ExportFileDialog final : public QFileDialog {
    Q_OBJECT

public:
    // `choices` must outlive the dialog. `replacesSource` says whether a
    // path is one the frame reads.
    ExportFileDialog(FileExportChoices& choices, const QString& defaultName, QStringList columnNames,
        std::optional<uint64_t> nRows, std::function<bool(const QString&)> replacesSource, QWidget* parent = nullptr);

    [[nodiscard]] ExportOptionsView* optionsView() const noexcept { return m_options; }
    // The path to write, with its extension: valid once accepted.
    [[nodiscard]] const QString& exportPath() const noexcept { return m_exportPath; }

    // Keeps files out of the top of the mounted S3 folder `root`.
    void keepFilesOutOfS3Root(const QString& root);
    // The S3 destination: starts in the mounted S3 folder `root` and keeps
    // files out of its top.
    void setS3Root(const QString& root);
    // The folder it opens in, when it exists (the frame's own file's folder).
    void setStartFolder(const QString& folder);

    // What the note under the options says (empty: it is hidden).
    [[nodiscard]] QString formatNote() const;

    void accept() override;

private:
    void updateNameFilter();
    // The chosen format follows the extension typed, and the other way round.
    void followTypedName(const QString& name);
    void followChosenFormat();

    FileExportChoices& m_choices;
    ExportOptionsView* m_options = nullptr;
    QLabel* m_note = nullptr;
    QLabel* m_message = nullptr;
    QLineEdit* m_nameField = nullptr;
    bool m_followingName = false;
    std::function<bool(const QString&)> m_replacesSource;
    QString m_exportPath;
    std::optional<QString> m_s3Root;
    bool m_startedInS3 = false;
};

} // namespace vorn
