#pragma once
// The first step of every export: the sheet that offers the destinations the
// frame can be written to (ExportDestinations), as tiles. A tile is usable
// when its destination is built and reachable: the local file always; the
// others are shown disabled in this version. "Next" (the default button),
// Return or a double-click on a usable tile goes on: the local file opens the
// save dialog (ExportFileDialog) over this sheet, and its answer ends both
// (an accepted path starts the export). "Next" and Return remember the tile
// for frames of the same source location.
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

class ExportSheet final : public QDialog {
    Q_OBJECT

public:
    // `choices` are the window's file-export settings, kept from one export
    // to the next.
    ExportSheet(const ExportItem& request, Document& document, std::shared_ptr<FileExportChoices> choices,
        QWidget* parent = nullptr);

    [[nodiscard]] QListWidget* destinationList() const noexcept { return m_tiles; }
    [[nodiscard]] QPushButton* nextButton() const noexcept { return m_next; }
    // The save dialog while it is open.
    [[nodiscard]] ExportFileDialog* fileDialog() const noexcept { return m_fileDialog; }
    // Whether a tile's destination can be chosen here.
    [[nodiscard]] static bool isUsable(ExportDestination destination);

private:
    [[nodiscard]] std::shared_ptr<DataFrame> frame() const;
    [[nodiscard]] std::optional<ExportDestination> selectedDestination() const;
    void confirm(bool remember);
    void openFileDialog();
    void exportToFile(const QString& path);

    QPointer<Document> m_document;
    std::optional<Uuid> m_frameId;
    std::optional<FlowSourceLocation> m_location;
    std::shared_ptr<FileExportChoices> m_choices;
    QListWidget* m_tiles = nullptr;
    QPushButton* m_next = nullptr;
    QPointer<ExportFileDialog> m_fileDialog;
};

// The sheet presenter's factory for ExportItem requests, over one window's
// settings.
[[nodiscard]] std::function<QDialog*(const ExportItem&, Document&, QWidget*)> exportSheetFactory();

} // namespace vorn
