#pragma once
// The right-hand column of the export sheet, "Export Chart": the canvas
// size by preset or typed width and height, the unit, the aspect lock, the
// format, the scale, the pixel size it makes and the transparent background;
// the drag-out thumbnail; Cancel and Export. It edits one ChartExportOptions
// and owns no export: the sheet listens to the options' settingsChanged and
// to the two intents.
//
// Export is disabled, and the output line says why, while the image would be
// too large to make.
//
// Main thread only.

#include "VornTrevani/ChartExport/ChartExportOptions.h"
#include "VornTrevani/ChartExportViews/ChartExportPresetPicker.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace vorn {

namespace inspector {
class BoolInput;
class NumberInputView;
class SegmentedControl;
}

class ChartExportThumbnailView;

class ChartExportOptionsPanel final : public QWidget {
    Q_OBJECT

public:
    explicit ChartExportOptionsPanel(ChartExportSettings settings, QWidget* parent = nullptr);

    [[nodiscard]] ChartExportOptions& options() const { return *m_options; }
    [[nodiscard]] const ChartExportSettings& settings() const { return m_options->settings(); }

    [[nodiscard]] ChartExportPresetButton* presetButton() const { return m_presetButton; }
    [[nodiscard]] inspector::NumberInputView* widthInput() const { return m_widthInput; }
    [[nodiscard]] inspector::NumberInputView* heightInput() const { return m_heightInput; }
    [[nodiscard]] QComboBox* unitPopUp() const { return m_unitPopUp; }
    [[nodiscard]] inspector::BoolInput* aspectLockInput() const { return m_aspectLockInput; }
    [[nodiscard]] QComboBox* formatPopUp() const { return m_formatPopUp; }
    [[nodiscard]] inspector::SegmentedControl* scaleControl() const { return m_scaleControl; }
    [[nodiscard]] QLabel* outputLabel() const { return m_outputLabel; }
    [[nodiscard]] inspector::BoolInput* transparentInput() const { return m_transparentInput; }
    [[nodiscard]] ChartExportThumbnailView* thumbnailView() const { return m_thumbnailView; }
    [[nodiscard]] QPushButton* cancelButton() const { return m_cancelButton; }
    [[nodiscard]] QPushButton* exportButton() const { return m_exportButton; }
    // The preset picker while it is open.
    [[nodiscard]] ChartExportPresetPopup* presetPopup() const { return m_presetPopup; }

    // Opens the preset picker under its button; nothing while it is open.
    void showPresetPicker();

signals:
    void cancelRequested();
    void exportRequested();

private:
    QWidget* makeCanvasSizeSection();
    QWidget* makeFormatSection();
    void refreshControls();

    ChartExportOptions* m_options = nullptr;
    ChartExportPresetButton* m_presetButton = nullptr;
    inspector::NumberInputView* m_widthInput = nullptr;
    inspector::NumberInputView* m_heightInput = nullptr;
    QComboBox* m_unitPopUp = nullptr;
    inspector::BoolInput* m_aspectLockInput = nullptr;
    QComboBox* m_formatPopUp = nullptr;
    inspector::SegmentedControl* m_scaleControl = nullptr;
    QLabel* m_outputLabel = nullptr;
    inspector::BoolInput* m_transparentInput = nullptr;
    ChartExportThumbnailView* m_thumbnailView = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPointer<ChartExportPresetPopup> m_presetPopup;
};

} // namespace vorn
