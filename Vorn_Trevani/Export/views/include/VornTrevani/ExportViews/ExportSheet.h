#pragma once
// The first step of every export: the sheet that offers the destinations the
// frame can be written to (ExportDestinations), as tiles. "Next" (the default
// button), Return or a double-click on a tile goes on: a file (the local
// disk, or the mounted S3 folder) opens the save dialog (ExportFileDialog)
// over this sheet, and its answer ends both (an accepted path starts the
// export); a remote destination closes this sheet and posts its own sheet's
// request. The S3 tile can be chosen but not confirmed while no S3 folder is
// mounted (no AWS account is connected). "Next" and Return remember the
// tile for frames of the same source location.
//
// Made by the window's sheet presenter for an ExportItem. Main thread only.

#include "VornTrevani/Export/ExportDestinations.h"
#include "VornTrevani/Export/ExportFormat.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/ExportViews/ExportFileDialog.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QListWidget;
class QPushButton;

namespace vorn {

class DataFrame;
class Document;

// What the sheet needs of the application.
struct ExportSheetServices {
    // The mounted S3 folder; none (or no function) while nothing is mounted.
    std::function<std::optional<QString>()> s3Folder;
};

class ExportSheet final : public QDialog {
    Q_OBJECT

public:
    // `choices` are the window's file-export settings, kept from one export
    // to the next.
    ExportSheet(const ExportItem& request, Document& document, std::shared_ptr<FileExportChoices> choices,
        QWidget* parent = nullptr, ExportSheetServices services = {});

    [[nodiscard]] QListWidget* destinationList() const noexcept { return m_tiles; }
    [[nodiscard]] QPushButton* nextButton() const noexcept { return m_next; }
    // The save dialog while it is open.
    [[nodiscard]] ExportFileDialog* fileDialog() const noexcept { return m_fileDialog; }
    // Whether a tile's destination is built in this version.
    [[nodiscard]] static bool isUsable(ExportDestination destination);
    // Whether the chosen tile can be confirmed now.
    [[nodiscard]] bool canConfirm() const;

private:
    [[nodiscard]] std::shared_ptr<DataFrame> frame() const;
    [[nodiscard]] std::optional<ExportDestination> selectedDestination() const;
    void confirm(bool remember);
    [[nodiscard]] std::optional<QString> s3Folder() const;
    void openFileDialog(const std::optional<QString>& s3Root);
    void exportToFile(const QString& path);

    QPointer<Document> m_document;
    std::optional<Uuid> m_frameId;
    std::optional<FlowSourceLocation> m_location;
    std::shared_ptr<FileExportChoices> m_choices;
    ExportSheetServices m_services;
    QListWidget* m_tiles = nullptr;
    QPushButton* m_next = nullptr;
    QPointer<ExportFileDialog> m_fileDialog;
};

// The sheet presenter's factory for ExportItem requests, over one window's
// settings.
[[nodiscard]] std::function<QDialog*(const ExportItem&, Document&, QWidget*)> exportSheetFactory(
    ExportSheetServices services = {});

} // namespace vorn
