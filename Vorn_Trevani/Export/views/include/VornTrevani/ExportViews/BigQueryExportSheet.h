#pragma once
// "Export to Google BigQuery": the sheet that writes a frame into a new
// BigQuery table, chosen from the accounts' cached listings (nothing is
// listed live): a project, a dataset, a table name and the frame's first
// rows; the data goes as Parquet.
//
// The footer shows the first broken rule (CloudDestinations); Export, the
// default button, is enabled exactly while there is none. Export closes the
// sheet and starts the export (startFrameExport) with the trimmed name.
//
// Made by the window's sheet presenter for an ExportToCloudItem. Main
// thread only.

#include "VornTrevani/Export/CloudDestinations.h"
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

class BigQueryExportSheet final : public QDialog {
    Q_OBJECT

public:
    BigQueryExportSheet(const ExportToCloudItem& request, Document& document, CloudExportServices services,
        QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* projectPicker() const noexcept { return m_project; }
    [[nodiscard]] QComboBox* datasetPicker() const noexcept { return m_dataset; }
    [[nodiscard]] QLineEdit* tableNameField() const noexcept { return m_tableName; }
    [[nodiscard]] QWidget* previewTable() const noexcept { return m_preview; }
    [[nodiscard]] QPushButton* exportButton() const noexcept { return m_footer.exportButton; }
    [[nodiscard]] QString problem() const;
    [[nodiscard]] const std::optional<BigQueryDestination>& destination() const noexcept { return m_destination; }

private:
    void projectChanged();
    void update();
    void exportFrame();

    QPointer<Document> m_document;
    std::shared_ptr<DataFrame> m_frame;
    std::vector<ExternalTableResult> m_rows;
    std::optional<BigQueryDestination> m_destination;
    QComboBox* m_project = nullptr;
    QComboBox* m_dataset = nullptr;
    QLineEdit* m_tableName = nullptr;
    QWidget* m_preview = nullptr;
    DestinationSheetFooter m_footer;
};

} // namespace vorn
