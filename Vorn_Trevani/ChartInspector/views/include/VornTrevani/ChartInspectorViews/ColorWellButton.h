#pragma once
// The inspector's colour well: a rounded swatch of the current colour that
// opens a popover to pick a colour in. The popover stacks an optional
// "Dynamic" check box, a "Color Picker" section (the hue, saturation-
// brightness and alpha picker, and a button that opens the desktop's colour
// dialog) and a "Swatches" section (the palette input). It is made on the
// first opening and kept.
//
// Reports: colorEdited on every live change (a drag or field entry in the
// picker, each change in the colour dialog, a swatch); colorCommitted when a
// pick ends (the picker's release or entry, a swatch, the colour dialog
// closing). Opening the popover and closing it without a change reports
// nothing. The colour dialog commits when it closes: OK commits the colour
// chosen, Cancel (after changes) sends the colour it opened with and commits
// that, so no preview stays pending; either way the keys go back to the
// window that asked. Setting the colour from code reports
// nothing and moves an open picker.
//
// The dynamic state (a dark and a light colour side by side, toggled by the
// optional "Dynamic" box) is reported by dynamicToggled; no owner of the
// inspector turns its box on.
//
// Assistive technology reads it as a colour chooser named "Color picker"
// whose value is the colour's hex digits ("FF0000"); pressing it opens the
// popover. A disabled well ignores presses and looks faded.
//
// Main thread only.

#include "VornTrevani/ChartInspector/ColorPalette.h"
#include "VornTrevani/ChartInspectorViews/WellButton.h"

#include "ChartSpec/Values/Color.h"

#include <QColorDialog>
#include <QPointer>
#include <QWidget>

#include <vector>

class QCheckBox;
class QToolButton;

namespace vorn::inspector {

class AnchoredPopup;
class ColorPaletteInput;
class DisclosureSectionView;
class HsbColorPickerView;

// The colour inside a well over a checkerboard, or in contrast mode the
// dark and light colours split along the diagonal.
class ColorSwatchView : public QWidget {
    Q_OBJECT

public:
    explicit ColorSwatchView(QWidget* parent = nullptr);

    chart::Color color;
    bool isContrastMode = false;
    chart::Color darkColor;
    chart::Color lightColor;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ColorWellPopoverContent : public QWidget {
    Q_OBJECT

public:
    ColorWellPopoverContent(std::vector<ColorPalette> palettes, QWidget* dialogHost, QWidget* parent = nullptr);

    [[nodiscard]] const chart::Color& color() const { return m_color; }
    // Moves the picker (unless the picker is the source of the change).
    void setColor(const chart::Color& color);
    void setPalettes(std::vector<ColorPalette> palettes);
    void setShowsDynamicToggle(bool shows);
    [[nodiscard]] bool isDynamic() const { return m_dynamic; }
    void setDynamic(bool dynamic);

    [[nodiscard]] HsbColorPickerView* colorPicker() const { return m_picker; }
    [[nodiscard]] ColorPaletteInput* paletteInput() const { return m_palette; }
    [[nodiscard]] QCheckBox* dynamicToggle() const { return m_dynamicToggle; }
    [[nodiscard]] DisclosureSectionView* colorPickerSection() const { return m_pickerSection; }
    [[nodiscard]] DisclosureSectionView* swatchesSection() const { return m_swatchesSection; }
    [[nodiscard]] QToolButton* colorWheelButton() const { return m_wheel; }
    // The desktop's colour dialog, once opened.
    [[nodiscard]] QColorDialog* colorDialog() const { return m_dialog; }
    void showSystemColorPanel();

Q_SIGNALS:
    void colorEdited(const vorn::chart::Color& color);
    void colorCommitted(const vorn::chart::Color& color);
    void dynamicToggled(bool dynamic);
    // A section folded or unfolded: the popover refits.
    void contentResized();

private:
    void applyDynamicState();
    void dialogColorChanged(const QColor& color);
    void dialogFinished(int result);

    chart::Color m_color;
    bool m_dynamic = false;
    QPointer<QWidget> m_dialogHost;
    HsbColorPickerView* m_picker = nullptr;
    ColorPaletteInput* m_palette = nullptr;
    QCheckBox* m_dynamicToggle = nullptr;
    DisclosureSectionView* m_pickerSection = nullptr;
    DisclosureSectionView* m_swatchesSection = nullptr;
    QToolButton* m_wheel = nullptr;
    QPointer<QColorDialog> m_dialog;
    chart::Color m_colorAtDialogOpen;
    bool m_dialogChangedColor = false;
};

class ColorWellButton : public WellButton {
    Q_OBJECT

public:
    explicit ColorWellButton(QWidget* parent = nullptr);

    [[nodiscard]] const chart::Color& color() const { return m_swatch->color; }
    void setColor(const chart::Color& color);
    [[nodiscard]] const std::vector<ColorPalette>& palettes() const { return m_palettes; }
    void setPalettes(std::vector<ColorPalette> palettes);
    void setShowsDynamicToggle(bool shows) { m_showsDynamicToggle = shows; }
    [[nodiscard]] bool isDynamic() const { return m_swatch->isContrastMode; }
    void setDynamic(bool dynamic);
    void setDarkColor(const chart::Color& color);
    void setLightColor(const chart::Color& color);

    [[nodiscard]] ColorSwatchView* swatchView() const { return m_swatch; }
    // None until the first opening.
    [[nodiscard]] AnchoredPopup* popover() const { return m_popover; }
    [[nodiscard]] ColorWellPopoverContent* popoverContent() const { return m_content; }

    void showPopover() override;
    // The colour's hex digits ("FF0000").
    [[nodiscard]] QString accessibleValue() const override;

Q_SIGNALS:
    void colorEdited(const vorn::chart::Color& color);
    void colorCommitted(const vorn::chart::Color& color);
    void dynamicToggled(bool dynamic);
    void popoverVisibilityChanged(bool shown);

private:
    std::vector<ColorPalette> m_palettes;
    bool m_showsDynamicToggle = false;
    ColorSwatchView* m_swatch;
    AnchoredPopup* m_popover = nullptr;
    ColorWellPopoverContent* m_content = nullptr;
};

} // namespace vorn::inspector
