#pragma once
// "Export to Amazon Athena": the sheet that writes a frame into a new Athena
// table, chosen from the accounts' cached listings (nothing is listed live):
// a catalog, a database, a table name and the S3 base folder of the table's
// data (typed, or chosen in the mounted S3 folder), the full S3 path, the
// frame's first rows, and the file format (Parquet or CSV) with its settings.
//
// The footer shows the first broken rule (CloudDestinations); Export, the
// default button, is enabled exactly while there is none (CloudExportSheet).

#include "VornTrevani/Export/ExportFormat.h"
#include "VornTrevani/ExportViews/CloudExportSheet.h"

class QLabel;

namespace vorn {

class ExportOptionsView;

class AthenaExportSheet final : public CloudExportSheet {
    Q_OBJECT

public:
    AthenaExportSheet(const ExportToCloudItem& request, Document& document, CloudExportServices services,
        QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* catalogPicker() const noexcept { return m_first; }
    [[nodiscard]] QComboBox* databasePicker() const noexcept { return m_second; }
    [[nodiscard]] QLineEdit* s3BaseField() const noexcept { return m_s3Base; }
    [[nodiscard]] QPushButton* chooseLocationButton() const noexcept { return m_chooseLocation; }
    [[nodiscard]] QLabel* fullPathLabel() const noexcept { return m_fullPath; }
    [[nodiscard]] ExportOptionsView* optionsView() const noexcept { return m_options; }
    [[nodiscard]] const std::optional<AthenaDestination>& destination() const noexcept { return m_destination; }

    // "Choose location": a folder in the mounted S3 folder (the folder of
    // buckets itself, and a folder outside, are refused and asked again).
    void chooseS3Location();

private:
    void catalogChanged();
    // The folder panel ("Select S3 Location"); empty when cancelled.
    QString chooseFolder(const QString& title, const QString& start);
    // Each field's caption: 13 px, medium.
    [[nodiscard]] QLabel* fieldLabel(const QString& text) override;
    void update() override;
    [[nodiscard]] std::optional<QString> destinationTableName() const override;
    [[nodiscard]] DestinationExportConfigPtr exportConfig() const override;
    [[nodiscard]] QVariantMap exportedProperties() const override;

    CloudExportServices m_services;
    FileExportChoices m_choices;
    std::optional<AthenaDestination> m_destination;
    QLineEdit* m_s3Base = nullptr;
    QPushButton* m_chooseLocation = nullptr;
    QLabel* m_fullPath = nullptr;
    ExportOptionsView* m_options = nullptr;
};

} // namespace vorn
