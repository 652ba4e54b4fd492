#pragma once
// The gradient controls of the inspector.
//
// - GradientSwatchView: a stop list painted as a swatch (linear, or in step
//   mode each stop's colour up to the next stop), rounded by 4.
// - GradientEditorView: the stop editor of the gradient popover: a bar with a
//   handle under every stop (click the bar to add a stop, drag a handle to
//   move its stop, Delete or Backspace or the context menu's "Delete Stop" to
//   remove the selected one while more than two remain) and a colour well
//   under the bar for the selected stop. Tab reaches it (the bar's outline
//   then takes the accent colour) and then the stop's colour well; Left and
//   Right select the neighbouring stop, Shift+Left and Shift+Right move the
//   selected stop by a hundredth of the bar, each move one finished edit.
//   stopsEdited while working, stopsCommitted when an edit ends.
// - GradientWellButton: the compact well of a gradient (72 × 24); a click
//   opens a popover with a Linear/Step switch, the editor and a grid of preset
//   gradients in six collections (the collection chosen last is remembered:
//   "VornCharts.GradientWellPopover.lastPresetIndex"). A preset reports
//   stopsEdited then stopsCommitted; the switch reports modeChanged only.
//   Assistive technology reads it as a chooser named "Gradient picker".
//
// Setting stops or the mode from code reports nothing and updates an open
// popover. Main thread only.

#include "VornTrevani/ChartInspector/GradientStopEditing.h"
#include "VornTrevani/ChartInspector/GradientStops.h"
#include "VornTrevani/ChartInspectorViews/WellButton.h"

#include <QPointer>
#include <QWidget>

class QComboBox;

namespace vorn::inspector {

class AnchoredPopup;
class ColorWellButton;
class DisclosureSectionView;
class SegmentedControl;
class SwatchGridView;

class GradientSwatchView : public QWidget {
    Q_OBJECT

public:
    explicit GradientSwatchView(QWidget* parent = nullptr);

    [[nodiscard]] const ColorStops& stops() const { return m_stops; }
    void setStops(ColorStops stops);
    [[nodiscard]] bool isStepMode() const { return m_stepMode; }
    void setStepMode(bool stepMode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorStops m_stops;
    bool m_stepMode = false;
};

class GradientEditorView : public QWidget {
    Q_OBJECT

public:
    // How far Shift and an arrow move the selected stop.
    static constexpr double keyboardStep = 0.01;

    explicit GradientEditorView(QWidget* parent = nullptr);

    [[nodiscard]] const ColorStops& stops() const { return m_editing.stops(); }
    void setStops(ColorStops stops);
    [[nodiscard]] std::optional<int> selectedStopIndex() const { return m_editing.selectedIndex(); }
    [[nodiscard]] ColorWellButton* stopColorWell() const { return m_well; }
    [[nodiscard]] GradientStopEditing& editing() { return m_editing; }
    void deleteSelectedStop() { m_editing.deleteSelectedStop(); }

    [[nodiscard]] QSize sizeHint() const override { return QSize(225, int(GradientStopEditing::preferredHeight)); }

Q_SIGNALS:
    void stopsEdited(const vorn::inspector::ColorStops& stops);
    void stopsCommitted(const vorn::inspector::ColorStops& stops);
    void stopSelected(std::optional<int> index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateStopColorWell();

    GradientStopEditing m_editing;
    ColorWellButton* m_well = nullptr;
};

class GradientWellPopoverContent : public QWidget {
    Q_OBJECT

public:
    explicit GradientWellPopoverContent(QWidget* parent = nullptr);

    void setStops(const ColorStops& stops);
    void setStepMode(bool stepMode);

    [[nodiscard]] GradientEditorView* gradientEditor() const { return m_editor; }
    [[nodiscard]] SegmentedControl* modeSegment() const { return m_mode; }
    [[nodiscard]] QComboBox* presetPicker() const { return m_presetPicker; }
    [[nodiscard]] SwatchGridView* presetGrid() const { return m_presetGrid; }
    [[nodiscard]] int currentPresetIndex() const { return m_presetIndex; }
    [[nodiscard]] DisclosureSectionView* editorSection() const { return m_editorSection; }
    [[nodiscard]] DisclosureSectionView* presetsSection() const { return m_presetsSection; }

Q_SIGNALS:
    void stopsEdited(const vorn::inspector::ColorStops& stops);
    void stopsCommitted(const vorn::inspector::ColorStops& stops);
    void modeChanged(bool stepMode);
    void contentResized();

private:
    void showPresetCollection(int index);

    GradientEditorView* m_editor = nullptr;
    SegmentedControl* m_mode = nullptr;
    QComboBox* m_presetPicker = nullptr;
    SwatchGridView* m_presetGrid = nullptr;
    DisclosureSectionView* m_editorSection = nullptr;
    DisclosureSectionView* m_presetsSection = nullptr;
    int m_presetIndex = 0;
};

class GradientWellButton : public WellButton {
    Q_OBJECT

public:
    explicit GradientWellButton(QWidget* parent = nullptr);

    [[nodiscard]] const ColorStops& stops() const;
    void setStops(ColorStops stops);
    [[nodiscard]] bool isStepMode() const;
    void setStepMode(bool stepMode);

    [[nodiscard]] GradientSwatchView* swatchView() const { return m_swatch; }
    [[nodiscard]] AnchoredPopup* popover() const { return m_popover; }
    [[nodiscard]] GradientWellPopoverContent* popoverContent() const { return m_content; }
    void showPopover() override;
    // "2 stops".
    [[nodiscard]] QString accessibleValue() const override;

Q_SIGNALS:
    void stopsEdited(const vorn::inspector::ColorStops& stops);
    void stopsCommitted(const vorn::inspector::ColorStops& stops);
    void modeChanged(bool stepMode);
    void popoverVisibilityChanged(bool shown);

private:
    GradientSwatchView* m_swatch;
    AnchoredPopup* m_popover = nullptr;
    GradientWellPopoverContent* m_content = nullptr;
};

} // namespace vorn::inspector
