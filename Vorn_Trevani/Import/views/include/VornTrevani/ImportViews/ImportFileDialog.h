#pragma once
// The open panel of a file import, "Import file": one data file (Parquet,
// JSON Lines, Excel, CSV, TSV, Arrow, Feather) or a folder of them, chosen
// and handed to the document as a dropped file is (addLocalFileSources: a
// workbook then opens the import-tables sheet, anything else becomes a
// frame; a file that vanished meanwhile is named in an alert). For Amazon S3
// the panel starts in the mounted S3 folder.
//
// The panel is Qt's own (the same on every desktop), so that a folder can
// be chosen as well as a file: Import with a folder selected imports the
// folder; a double-click opens it.
//
// Main thread only.

#include <QFileDialog>
#include <QPointer>

#include <optional>

namespace vorn {

class Document;

class ImportFileDialog final : public QFileDialog {
    Q_OBJECT

public:
    // `startFolder`: where the panel opens (none: its usual place).
    ImportFileDialog(Document& document, std::optional<QString> startFolder, QWidget* parent = nullptr);

    // The file or folder the user chose, once accepted.
    [[nodiscard]] const QString& chosenPath() const noexcept { return m_chosen; }

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<Document> m_document;
    QString m_chosen;
};

} // namespace vorn
