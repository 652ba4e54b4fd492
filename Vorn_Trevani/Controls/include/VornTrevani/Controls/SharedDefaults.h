#pragma once
// Initial values several owners give their properties, kept here so that
// every owner uses the same ones (the owners come with the colour, palette,
// exploration-loading, account and sidebar views).

#include "VornTrevani/Controls/SystemColors.h"

#include <QString>

#include <array>

namespace vorn::sharedDefaults {

// The pasteboard type of a dragged node of the project sidebar.
inline QString sidebarNodePasteboardType()
{
    return QStringLiteral("com.vorn-trevani.project-navigation-sidebar.node");
}

// Colour picker: hue, saturation, brightness, alpha of a new picker (red).
inline constexpr std::array<double, 4> colorPickerHSBA{0, 1.0, 1.0, 1.0};
// The colour a new picker, colour well, well popover and swatch show: pure
// opaque red (not the system red of the palettes).
inline constexpr chart::Color initialPickedColor = chart::Color::srgb(1, 0, 0, 1);
// The two halves of a colour well's dynamic (dark and light) swatch.
inline constexpr chart::Color wellDarkColor = systemColors::black;
inline constexpr chart::Color wellLightColor = systemColors::white;
// The palettes a new colour well offers, in order, and their sizes.
inline constexpr std::array<const char*, 4> paletteNames{"Basic", "System", "Subdued", "Autumn"};
inline constexpr std::array<int, 4> paletteSizes{30, 14, 30, 29};

// The stop list a new gradient well and gradient editor hold: system blue at
// 0, system red at 1.
struct ColorScaleStopDefault {
    double position;
    chart::Color color;
};
inline constexpr std::array<ColorScaleStopDefault, 2> defaultColorScale{
    ColorScaleStopDefault{0, systemColors::blue}, ColorScaleStopDefault{1.0, systemColors::red}};

// The alpha strip of the colour picker: full alpha over a red base colour,
// its knob 12 wide, its checkerboard of 6-point squares.
inline constexpr double alphaSliderAlpha = 1.0;
inline constexpr chart::Color alphaSliderBaseColor = initialPickedColor;
inline constexpr double sliderKnobWidth = 12;
inline constexpr double alphaSliderCheckerSize = 6;

// Grid layouts of the palette views: columns, rows, cell height, spacing.
struct GridDefaults {
    int numberOfColumns;
    int numberOfRows;
    double cellHeight;
    double cellSpacing;
};
inline constexpr GridDefaults fixedGridLayout{8, 2, 40, 4};
inline constexpr GridDefaults colorPaletteInputGrid{6, 6, 40, 4};

// The loading icon of explorations.
struct ExplorationLoadingDefaults {
    int barCount = 4;
    const char* sceneCompletionKey = "vornTargetScene";
    double transitionDistance = 16;
    double holdDuration = 1.9;       // seconds
    double transitionDuration = 0.55; // seconds
    std::array<double, 4> barHeights{0.26, 0.42, 0.74, 0.37};
    std::array<double, 6> lineHeights{0.22, 0.54, 0.40, 0.67, 0.38, 0.60};
};
inline constexpr ExplorationLoadingDefaults explorationLoading{};

// External accounts.
inline constexpr const char* accountMonitorQueueLabel = "com.monitor.serialQueue";
inline constexpr const char* awsWorkgroupsKey = "workgroups";
inline constexpr const char* athenaDefaultWorkgroup = "primary";

} // namespace vorn::sharedDefaults
