#pragma once
// "Export to Google BigQuery": the sheet that writes a frame into a new
// BigQuery table, chosen from the accounts' cached listings (nothing is
// listed live): a project, a dataset, a table name and the frame's first
// rows; the data goes as Parquet.
//
// The footer shows the first broken rule (CloudDestinations); Export, the
// default button, is enabled exactly while there is none (CloudExportSheet).

#include "VornTrevani/ExportViews/CloudExportSheet.h"

namespace vorn {

class BigQueryExportSheet final : public CloudExportSheet {
    Q_OBJECT

public:
    BigQueryExportSheet(const ExportToCloudItem& request, Document& document, CloudExportServices services,
        QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* projectPicker() const noexcept { return m_first; }
    [[nodiscard]] QComboBox* datasetPicker() const noexcept { return m_second; }
    [[nodiscard]] const std::optional<BigQueryDestination>& destination() const noexcept { return m_destination; }

private:
    void projectChanged();
    // Each field's caption: the small font in the secondary text colour.
    [[nodiscard]] QLabel* fieldLabel(const QString& text) override;
    void update() override;
    [[nodiscard]] std::optional<QString> destinationTableName() const override;
    [[nodiscard]] DestinationExportConfigPtr exportConfig() const override;

    std::optional<BigQueryDestination> m_destination;
};

} // namespace vorn
