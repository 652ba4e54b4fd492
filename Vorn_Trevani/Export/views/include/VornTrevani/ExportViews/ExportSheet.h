#pragma once
// The first step of every export: "Choose a location to export:", the
// source picker (SourcePickerView, the import's own, 600 × 400) over the
// destinations the frame can be written to: its filter field (which has the
// keyboard once the sheet is shown), the tiles with their logos, Cancel and
// Next. Next (the default button, also Return), Return in the tiles or a
// double-click on a tile goes on: a file (the local disk, or the mounted S3
// folder) opens the save dialog (ExportFileDialog) over this sheet, and its
// answer ends both (an accepted path starts the export); a remote
// destination closes this sheet and posts its own sheet's request.
//
// A tile is confirmed only when its destination is usable, by the source
// picker's rule (SourcePicker::availability): the local file always; Amazon
// S3 and Athena with a connected AWS account (S3 also once its folder is
// mounted), BigQuery, ClickHouse and PostgreSQL with a connected account of
// their own; MotherDuck never (this version cannot reach it, and its tile
// says so). Other tiles can be chosen, their reason shown under the
// tiles with "Connect Account...". The accounts are read again whenever the
// sheet becomes active (back from the settings window). Next and Return
// remember the tile for frames of the same source location; a double-click
// does not.
//
// Made by the window's sheet presenter for an ExportItem. Main thread only.

#include "VornTrevani/Export/ExportFormat.h"
#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/ExportViews/ExportFileDialog.h"
#include "VornTrevani/ImportViews/SourceImportSheet.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace vorn {

class DataFrame;
class Document;

// What the sheet needs of the application.
struct ExportSheetServices {
    // The mounted S3 folder; none (or no function) while nothing is mounted.
    std::function<std::optional<QString>()> s3Folder;
    // The picker's accounts and settings (its S3 test is made from s3Folder).
    SourcePickerEnvironment picker;
    // What "Connect Account..." opens.
    ConnectAccountServices connectAccount;
};

class ExportSheet final : public QDialog {
    Q_OBJECT

public:
    // `choices` are the window's file-export settings, kept from one export
    // to the next.
    ExportSheet(const ExportItem& request, Document& document, std::shared_ptr<FileExportChoices> choices,
        QWidget* parent = nullptr, ExportSheetServices services = {});

    [[nodiscard]] SourcePickerView* pickerView() const noexcept { return m_view; }
    [[nodiscard]] SourcePicker& picker() const noexcept { return m_view->picker(); }
    [[nodiscard]] QPushButton* nextButton() const noexcept { return m_view->nextButton(); }
    // The save dialog while it is open.
    [[nodiscard]] ExportFileDialog* fileDialog() const noexcept { return m_fileDialog; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] std::shared_ptr<DataFrame> frame() const;
    void selectDestination(const SourcePickerItem& item);
    // This sheet closes first; the destination's sheet is asked for on the
    // next turn, when the window is free to show it.
    void openDestinationSheet(SheetRequestPtr request);
    [[nodiscard]] std::optional<QString> s3Folder() const;
    void openFileDialog(const std::optional<QString>& s3Root);
    void exportToFile(const QString& path);

    QPointer<Document> m_document;
    std::optional<Uuid> m_frameId;
    std::shared_ptr<FileExportChoices> m_choices;
    ExportSheetServices m_services;
    SourcePickerView* m_view = nullptr;
    QPointer<ExportFileDialog> m_fileDialog;
    bool m_shownOnce = false;
};

// The sheet presenter's factory for ExportItem requests, over one window's
// settings.
[[nodiscard]] std::function<QDialog*(const ExportItem&, Document&, QWidget*)> exportSheetFactory(
    ExportSheetServices services = {});

} // namespace vorn
