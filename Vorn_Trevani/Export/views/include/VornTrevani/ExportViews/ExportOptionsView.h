#pragma once
// The format of a file export and that format's settings: a "Format:" picker
// over the offered formats, then the chosen format's controls (CSV: delimiter,
// compression, header; Parquet: compression, partition columns; Excel:
// header and the row-limit warning; JSON Lines and Arrow IPC: none). Edits
// the caller's FileExportChoices in place and says when the format changed.
//
// Main thread only.

#include "VornTrevani/Export/ExportFormat.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;

namespace vorn {

class ExportOptionsView final : public QWidget {
    Q_OBJECT

public:
    // `choices` must outlive the view.
    ExportOptionsView(FileExportChoices& choices, QStringList columnNames, std::optional<uint64_t> nRows,
        std::vector<OutputFormat> allowedFormats, QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* formatPicker() const noexcept { return m_format; }
    // Shown for Excel exports of unknown or too many rows.
    [[nodiscard]] QWidget* excelRowLimitWarning() const noexcept { return m_excelWarning; }

signals:
    // After each change of the chosen format (not when the same is chosen again).
    void targetFormatChanged();

private:
    QWidget* makeCsvPage();
    QWidget* makeParquetPage();
    QWidget* makeExcelPage();
    void showPageOfFormat();

    FileExportChoices& m_choices;
    std::optional<uint64_t> m_nRows;
    QComboBox* m_format = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_csvPage = nullptr;
    QWidget* m_parquetPage = nullptr;
    QWidget* m_excelPage = nullptr;
    QWidget* m_emptyPage = nullptr;
    QWidget* m_excelWarning = nullptr;
    QStringList m_columnNames;
};

} // namespace vorn
