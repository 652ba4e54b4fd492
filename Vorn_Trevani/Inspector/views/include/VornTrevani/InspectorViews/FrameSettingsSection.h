#pragma once
// The "Settings" tab of the inspector: the text style of the frame's table
// (its font, text size and column width), saved with the frame. Every change
// is written into the frame's settings at once and announced to the frame's
// views, which apply it to its table; the sliders write every step passed
// while they are dragged (text size 8 to 16 by 2, width 50 to 200 by 25).
// The font choices are the system's monospaced family (named as this
// machine has it), "Times New Roman", "Calibri" (used only where a family of
// that very name is installed; the table keeps its font otherwise) and the
// system's own font.
//
// Main thread only. Follows the frame's settings when they change elsewhere.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

class QComboBox;
class QSlider;

namespace vorn {

class FrameSettingsSection : public DataFrameWidget {
    Q_OBJECT

public:
    explicit FrameSettingsSection(DataFrame& frame, QWidget* parent = nullptr);

    [[nodiscard]] QComboBox* fontPicker() const noexcept { return m_font; }
    [[nodiscard]] QSlider* fontSizeSlider() const noexcept { return m_fontSize; }
    [[nodiscard]] QSlider* columnsWidthSlider() const noexcept { return m_columnsWidth; }

private:
    void showSettings();
    void connectControls();

    QComboBox* m_font = nullptr;
    QSlider* m_fontSize = nullptr;
    QSlider* m_columnsWidth = nullptr;
};

} // namespace vorn
