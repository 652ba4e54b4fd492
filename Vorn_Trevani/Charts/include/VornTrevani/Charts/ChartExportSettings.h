#pragma once
// How a chart is exported as an image: the canvas size in points (1/72
// inch), the unit the user sees and types that size in (never changing the
// stored points), the file format, the pixel scale (1, 2 or 3 pixels per
// point) and a transparent background; and the fixed named sizes the export
// offers, in three categories.
//
// Stored as {"width", "height", "unit", "format", "scale", "isTransparent"},
// all six always written. Reading is lenient: an absent or null member takes
// its default; width and height are kept within 50…10000 and the scale within
// 1…3; an unknown unit or format is points or PNG; a member of the wrong type
// (other than unit and format) fails the reading.
//
// Plain values; the presets are built once and shared.

#include <VornCore/Foundation/JsonFwd.h>

#include <QSize>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vorn {

enum class ChartExportUnit { points, inches, centimeters };
inline constexpr std::array<ChartExportUnit, 3> allChartExportUnits{
    ChartExportUnit::points, ChartExportUnit::inches, ChartExportUnit::centimeters};

[[nodiscard]] const char* rawValue(ChartExportUnit unit);
// "Points", "Inches", "Centimeters", in the user's language.
[[nodiscard]] QString title(ChartExportUnit unit);
// "pt", "in", "cm".
[[nodiscard]] QString suffix(ChartExportUnit unit);
// 1, 72 and 72 / 2.54.
[[nodiscard]] double pointsPerUnit(ChartExportUnit unit);
// A size in points as shown in the unit, and a typed value back in points.
[[nodiscard]] double pointsToUnit(double points, ChartExportUnit unit);
[[nodiscard]] double unitToPoints(double value, ChartExportUnit unit);

enum class ChartExportFormat { png, jpeg, tiff };
inline constexpr std::array<ChartExportFormat, 3> allChartExportFormats{
    ChartExportFormat::png, ChartExportFormat::jpeg, ChartExportFormat::tiff};

[[nodiscard]] const char* rawValue(ChartExportFormat format);
// "PNG", "JPEG", "TIFF" (not translated).
[[nodiscard]] QString displayName(ChartExportFormat format);
// The raw value: a JPEG file ends in ".jpeg".
[[nodiscard]] QString fileExtension(ChartExportFormat format);
// "image/png", "image/jpeg", "image/tiff".
[[nodiscard]] QString mimeType(ChartExportFormat format);

struct ChartExportSettings {
    static constexpr double smallestSide = 50;
    static constexpr double largestSide = 10000;

    double width = 1280;
    double height = 720;
    ChartExportUnit unit = ChartExportUnit::points;
    ChartExportFormat format = ChartExportFormat::png;
    int scale = 3;
    bool isTransparent = false;

    friend bool operator==(const ChartExportSettings&, const ChartExportSettings&) = default;

    // The image's size in pixels: each side times the scale, halves rounded
    // away from zero.
    [[nodiscard]] QSize pixelSize() const;

    [[nodiscard]] Json toJson() const;
    // Throws DecodingError for a value that is no object or a member of the
    // wrong type (see above).
    static ChartExportSettings fromJson(const Json& value);
};

struct ChartExportPreset {
    enum class Category { presentation, social, paper };

    QString name;
    Category category = Category::presentation;
    QSizeF size;

    friend bool operator==(const ChartExportPreset&, const ChartExportPreset&) = default;

    // "Presentation", "Social", "Paper", in the user's language.
    [[nodiscard]] static QString title(Category category);
    // The ten built-in sizes, presentation first, then social, then paper.
    [[nodiscard]] static const std::vector<ChartExportPreset>& builtIn();
    [[nodiscard]] static std::vector<ChartExportPreset> presets(Category category);
    // The first built-in preset of this size, both sides rounded to whole
    // points (orientation matters); none is a custom size.
    [[nodiscard]] static std::optional<ChartExportPreset> matching(double width, double height);
};

inline constexpr std::array<ChartExportPreset::Category, 3> allChartExportPresetCategories{
    ChartExportPreset::Category::presentation, ChartExportPreset::Category::social, ChartExportPreset::Category::paper};

} // namespace vorn
