/*
 * Offers a menu of palettes above a grid of swatches and reports the colour the user picks.
 * m_current holds the palette on show, so grid item numbers index its colours. A menu choice
 * replaces m_current and stores the menu index in QSettings, where the constructor and each menu
 * rebuild read it.
 */
#include "VornTrevani/ChartInspectorViews/ColorPaletteInput.h"

#include "VornTrevani/ChartInspector/HexText.h"
#include "VornTrevani/ChartInspector/RememberedChoices.h"
#include "VornTrevani/ChartInspectorViews/SwatchGrid.h"

#include <QComboBox>
#include <QSettings>
#include <QVBoxLayout>

namespace vorn::inspector {
namespace {

// The palette input's grid: six columns of five rows, 21 high, 1 apart.
constexpr GridMetrics paletteGrid {6, 5, 21, 1};

std::vector<SwatchItem> swatchItems(const ColorPalette& palette)
{
    std::vector<SwatchItem> items;
    for (const chart::Color& color : palette.colors)
        items.push_back(SwatchItem {QLatin1Char('#') + rgbHexDigits(color), {ColorScaleStop {0, color}}});
    return items;
}

} // namespace

ColorPaletteInput::ColorPaletteInput(std::vector<ColorPalette> palettes, QWidget* parent)
    : QWidget(parent)
    , m_palettes(std::move(palettes))
    , m_menu(new QComboBox(this))
    , m_grid(new SwatchGridView(paletteGrid, this))
{
    const std::optional<int> remembered = readRememberedIndex(QSettings(), lastPaletteIndexKey);
    // The stored index may not fit this list. With three palettes, a stored 2 picks the last and a
    // stored 5 falls back to the first. With no palettes the basic one fills the grid while the
    // menu stays empty.
    if (m_palettes.empty())
        m_current = ColorPalette::basic();
    else
        m_current = m_palettes[size_t(remembered && *remembered >= 0 && *remembered < int(m_palettes.size()) ? *remembered : 0)];
    m_grid->setItems(swatchItems(m_current));
    m_grid->setAccessibleName(tr("Swatches"));
    m_menu->setAccessibleName(tr("Palette"));
    rebuildPaletteMenu();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_menu);
    column->addWidget(m_grid, 1);
    // activated fires for the user's choices only, so the setCurrentIndex call in
    // rebuildPaletteMenu does not write the setting again.
    connect(m_menu, &QComboBox::activated, this, &ColorPaletteInput::paletteChanged);
    connect(m_grid, &SwatchGridView::itemChosen, this, [this](int item) {
        if (item >= 0 && item < int(m_current.colors.size()))
            Q_EMIT colorSelected(m_current.colors[size_t(item)]);
    });
}

void ColorPaletteInput::setCurrentPalette(ColorPalette palette)
{
    m_current = std::move(palette);
    m_grid->setItems(swatchItems(m_current));
}

void ColorPaletteInput::setPalettes(std::vector<ColorPalette> palettes)
{
    m_palettes = std::move(palettes);
    rebuildPaletteMenu();
}

void ColorPaletteInput::rebuildPaletteMenu()
{
    m_menu->clear();
    for (const ColorPalette& palette : m_palettes)
        m_menu->addItem(palette.name);
    // Without a usable index the combo box stays on its first entry, which matches the
    // constructor's fallback.
    const std::optional<int> remembered = readRememberedIndex(QSettings(), lastPaletteIndexKey);
    if (remembered && *remembered >= 0 && *remembered < int(m_palettes.size()))
        m_menu->setCurrentIndex(*remembered);
}

void ColorPaletteInput::paletteChanged(int index)
{
    if (index < 0 || index >= int(m_palettes.size()))
        return;
    setCurrentPalette(m_palettes[size_t(index)]);
    QSettings settings;
    rememberIndex(settings, lastPaletteIndexKey, index);
}

} // namespace vorn::inspector
