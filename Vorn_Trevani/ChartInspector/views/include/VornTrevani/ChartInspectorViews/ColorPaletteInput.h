#pragma once
// The "Swatches" of the colour popover: a pop-up that chooses a palette over
// a grid of its swatches, six to a row. A click on a swatch reports its
// colour. The palette chosen last is remembered in the settings
// ("VornCharts.ColorPaletteInput.lastPaletteIndex"), so every palette input
// opens on it (inputs already open keep theirs); a stored index outside the
// list opens the first palette and stays stored until the user chooses.
//
// Main thread only.

#include "VornTrevani/ChartInspector/ColorPalette.h"

#include <QWidget>

#include <vector>

class QComboBox;

namespace vorn::inspector {

class SwatchGridView;

class ColorPaletteInput : public QWidget {
    Q_OBJECT

public:
    explicit ColorPaletteInput(std::vector<ColorPalette> palettes, QWidget* parent = nullptr);

    [[nodiscard]] const ColorPalette& currentPalette() const { return m_current; }
    void setCurrentPalette(ColorPalette palette);
    [[nodiscard]] const std::vector<ColorPalette>& palettes() const { return m_palettes; }
    // Rebuilds the pop-up; the palette shown does not change.
    void setPalettes(std::vector<ColorPalette> palettes);

    [[nodiscard]] QComboBox* palettePickerMenu() const { return m_menu; }
    [[nodiscard]] SwatchGridView* colorGrid() const { return m_grid; }

Q_SIGNALS:
    void colorSelected(const vorn::chart::Color& color);

private:
    void rebuildPaletteMenu();
    void paletteChanged(int index);

    std::vector<ColorPalette> m_palettes;
    ColorPalette m_current;
    QComboBox* m_menu = nullptr;
    SwatchGridView* m_grid = nullptr;
};

} // namespace vorn::inspector
