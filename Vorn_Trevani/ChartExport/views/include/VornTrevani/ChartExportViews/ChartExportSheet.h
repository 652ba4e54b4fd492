#pragma once
// The chart export sheet: a window-modal dialog over the document window
// holding the stage (left) and the options panel (right, a fixed 260-point
// column) in a splitter. It keeps the stage, the chart's stored export
// settings, the remembered last settings and the thumbnail in step with the
// options — every change is kept at once, so cancelling undoes nothing — and
// exports: the save dialog proposes the chart's name with the format's
// extension, the chart is captured at the paper's size and rendered at the
// pixel size, and the file is written through a save file (a failed write
// leaves any file it would replace whole). A failure shows "Export failed"
// with the reason and leaves the sheet open for another try; a successful
// write closes it.
//
// Main thread only. The document and the chart must outlive the sheet;
// pending captures and dialogs hold the sheet weakly.

#include "VornTrevani/ChartExport/ChartExportSheetRequests.h"
#include "VornTrevani/Charts/ChartExportSettings.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QSettings;

namespace vorn {

class SheetPresenter;

class ChartExportOptionsPanel;
class ChartExportStage;
class DataChart;
class Document;

class ChartExportSheet final : public QDialog {
    Q_OBJECT

public:
    // `settings` is where the last used settings are remembered (the
    // application's settings when none).
    ChartExportSheet(Document& document, std::shared_ptr<DataChart> chart, QWidget* parent = nullptr,
        QSettings* settings = nullptr);
    ~ChartExportSheet() override;

    [[nodiscard]] ChartExportStage* stage() const { return m_stage; }
    [[nodiscard]] ChartExportOptionsPanel* optionsPanel() const { return m_options; }
    [[nodiscard]] DataChart& chart() const { return *m_chart; }
    // The save dialog while it is open, the failure alert while it shows.
    [[nodiscard]] QFileDialog* saveDialog() const { return m_saveDialog; }
    [[nodiscard]] QMessageBox* failureAlert() const { return m_failureAlert; }

    // Opens the save dialog (Export).
    void presentSaveDialog();
    // Captures, renders and writes the image to `path`; closes the sheet
    // when written, else shows the failure.
    void exportTo(const QString& path);

signals:
    // A file was written (before the sheet closes).
    void exported(const QString& path);

private:
    void settingsChanged(const ChartExportSettings& settings);
    void refreshThumbnail();
    void showExportFailure(const QString& reason);

    QPointer<Document> m_document;
    std::shared_ptr<DataChart> m_chart;
    QSettings* m_settings = nullptr;
    ChartExportStage* m_stage = nullptr;
    ChartExportOptionsPanel* m_options = nullptr;
    QPointer<QFileDialog> m_saveDialog;
    QPointer<QMessageBox> m_failureAlert;
    QTimer m_thumbnailTimer;
    bool m_exporting = false;
};

// The factory the window registers for ChartExportItem: the sheet of the
// request's chart, or none when the document has no such chart with a
// specification.
[[nodiscard]] std::function<QDialog*(const ChartExportItem&, Document&, QWidget*)> chartExportSheetFactory();

// Registers that factory with a document window's sheet presenter.
void registerChartExportSheet(SheetPresenter& presenter);

} // namespace vorn
