#pragma once
// "Export to Amazon Athena": the sheet that writes a frame into a new Athena
// table, chosen from the accounts' cached listings (nothing is listed live):
// a catalog, a database, a table name and the S3 base folder of the table's
// data (typed, or chosen in the mounted S3 folder), the full S3 path, the
// frame's first rows, and the file format (Parquet or CSV) with its settings.
//
// The footer shows the first broken rule (CloudDestinations); Export, the
// default button, is enabled exactly while there is none. Export closes the
// sheet and starts the export (startFrameExport) with the trimmed name.
//
// Made by the window's sheet presenter for an ExportToCloudItem. Main
// thread only.

#include "VornTrevani/Export/CloudDestinations.h"
#include "VornTrevani/Export/ExportFormat.h"
#include "VornTrevani/ExportViews/CloudExportServices.h"
#include "VornTrevani/ExportViews/DestinationSheetParts.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class DataFrame;
class Document;
class ExportOptionsView;

class AthenaExportSheet final : public QDialog {
    Q_OBJECT

public:
    AthenaExportSheet(const ExportToCloudItem& request, Document& document, CloudExportServices services,
        QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* catalogPicker() const noexcept { return m_catalog; }
    [[nodiscard]] QComboBox* databasePicker() const noexcept { return m_database; }
    [[nodiscard]] QLineEdit* tableNameField() const noexcept { return m_tableName; }
    [[nodiscard]] QLineEdit* s3BaseField() const noexcept { return m_s3Base; }
    [[nodiscard]] QPushButton* chooseLocationButton() const noexcept { return m_chooseLocation; }
    [[nodiscard]] QLabel* fullPathLabel() const noexcept { return m_fullPath; }
    [[nodiscard]] ExportOptionsView* optionsView() const noexcept { return m_options; }
    [[nodiscard]] QWidget* previewTable() const noexcept { return m_preview; }
    [[nodiscard]] QPushButton* exportButton() const noexcept { return m_footer.exportButton; }
    [[nodiscard]] QString problem() const;
    [[nodiscard]] const std::optional<AthenaDestination>& destination() const noexcept { return m_destination; }

    // "Choose location": a folder in the mounted S3 folder (the folder of
    // buckets itself, and a folder outside, are refused and asked again).
    void chooseS3Location();

private:
    void catalogChanged();
    void update();
    void exportFrame();

    QPointer<Document> m_document;
    std::shared_ptr<DataFrame> m_frame;
    CloudExportServices m_services;
    std::vector<ExternalTableResult> m_rows;
    FileExportChoices m_choices;
    std::optional<AthenaDestination> m_destination;
    QComboBox* m_catalog = nullptr;
    QComboBox* m_database = nullptr;
    QLineEdit* m_tableName = nullptr;
    QLineEdit* m_s3Base = nullptr;
    QPushButton* m_chooseLocation = nullptr;
    QLabel* m_fullPath = nullptr;
    ExportOptionsView* m_options = nullptr;
    QWidget* m_preview = nullptr;
    DestinationSheetFooter m_footer;
};

} // namespace vorn
