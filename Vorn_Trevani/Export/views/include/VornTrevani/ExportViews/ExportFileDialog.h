#pragma once
// The save dialog of a file export: Qt's own file dialog (not the desktop's,
// which cannot host the format options) titled "Export Data Frame", with the
// format options beside the file list. The type filter follows the chosen
// format; the chosen path gets the format's extension when it has none.
//
// Accepting a path that is a file the frame reads is refused in the dialog
// with a message (the source would be replaced while it is read); the
// dialog stays open.
//
// For the S3 folder (setS3Root) the dialog starts in the mounted folder and
// refuses a file directly in it, or the folder itself, with a message: only
// a bucket can hold a file.
//
// Main thread only.

#include "VornTrevani/Export/ExportFormat.h"

#include <QFileDialog>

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

    // Starts in the mounted S3 folder `root` and keeps files out of its top.
    void setS3Root(const QString& root);

    void accept() override;

private:
    void updateNameFilter();

    FileExportChoices& m_choices;
    ExportOptionsView* m_options = nullptr;
    std::function<bool(const QString&)> m_replacesSource;
    QString m_exportPath;
    std::optional<QString> m_s3Root;
};

} // namespace vorn
