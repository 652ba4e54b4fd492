#pragma once
// The first step of every export: the sheet that offers the destinations the
// frame can be written to (ExportDestinations), as tiles. "Next" (the default
// button), Return or a double-click on a tile goes on: a file (the local
// disk, or the mounted S3 folder) opens the save dialog (ExportFileDialog)
// over this sheet, and its answer ends both (an accepted path starts the
// export); a remote destination closes this sheet and posts its own sheet's
// request. A tile is confirmed only when its destination is usable, by the
// source picker's rule (SourcePicker::availability): the local file always;
// Amazon S3 and Athena with a connected AWS account (S3 also once its folder
// is mounted), BigQuery, ClickHouse and PostgreSQL with a connected account
// of their own, MotherDuck with a stored one (its sheet says this version
// cannot reach it). Other tiles can be chosen, their reason shown under the
// tiles. The accounts are read again whenever the sheet becomes active
// (back from the settings window). "Next" and Return remember the tile for
// frames of the same source location.
//
// Made by the window's sheet presenter for an ExportItem. Main thread only.

#include "VornTrevani/Export/ExportDestinations.h"
#include "VornTrevani/Export/ExportFormat.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/ExportViews/ExportFileDialog.h"
#include "VornTrevani/Import/SourcePicker.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace vorn {

class DataFrame;
class Document;

// What the sheet needs of the application.
struct ExportSheetServices {
    // The mounted S3 folder; none (or no function) while nothing is mounted.
    std::function<std::optional<QString>()> s3Folder;
    // The stored accounts (none: no accounts, so no remote tile is usable).
    std::function<std::optional<QList<PickerAccount>>()> accounts;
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
    // Whether the chosen tile can be confirmed now.
    [[nodiscard]] bool canConfirm() const;
    // Why the chosen tile cannot be confirmed (empty: it can).
    [[nodiscard]] QString unavailableMessage() const;

protected:
    bool event(QEvent* event) override;

private:
    [[nodiscard]] std::shared_ptr<DataFrame> frame() const;
    void showAvailability();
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
    SourcePicker* m_picker = nullptr;
    QListWidget* m_tiles = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_next = nullptr;
    QPointer<ExportFileDialog> m_fileDialog;
};

// The sheet presenter's factory for ExportItem requests, over one window's
// settings.
[[nodiscard]] std::function<QDialog*(const ExportItem&, Document&, QWidget*)> exportSheetFactory(
    ExportSheetServices services = {});

} // namespace vorn
