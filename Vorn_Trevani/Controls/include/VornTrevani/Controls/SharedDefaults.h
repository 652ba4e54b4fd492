#pragma once
// Initial values several owners give their properties, kept here so that
// every owner uses the same ones (the owners come with the colour, palette,
// exploration-loading, account and sidebar views).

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
// The palettes a new colour well offers, in order.
inline constexpr std::array<const char*, 4> paletteNames{"Basic", "System", "Subdued", "Autumn"};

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
