#pragma once
// A captured chart picture made into image file data: drawn smoothly into
// an ARGB32 (sRGB) bitmap of exactly the export's pixel size, over the
// paper's colour unless the background stays transparent (JPEG has no
// transparency, so it is always filled), and encoded as PNG, JPEG (quality
// 90) or TIFF. And the small things the sheet and the drag share: the file
// name a chart's image is proposed under, the write that never leaves a
// half-written file in place, and the first settings a sheet opens with.
//
// Plain functions; rendering runs wherever the caller is (the export UI
// calls it on the main thread).

#include "VornTrevani/Charts/ChartExportSettings.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace vorn {

enum class ChartImageExportError { snapshotFailed, encodingFailed };
// "The chart could not be captured.", "The image could not be encoded."
[[nodiscard]] QString description(ChartImageExportError error);

// None when the size has no area, is past the export limits, or the bitmap
// or the encoder fails.
[[nodiscard]] std::optional<QByteArray> renderChartImage(const QImage& captured, ChartExportFormat format,
    bool isTransparent, const QColor& background, QSize pixels);

// The chart's name with "/" made "-", then "." and the format's extension
// ("Sales/Q1" as JPEG: "Sales-Q1.jpeg"). A name left empty is "Chart".
[[nodiscard]] QString chartExportFileName(const QString& chartName, ChartExportFormat format);

// The image format a file name's extension names ("png"; "jpg" or "jpeg";
// "tif" or "tiff"; any case), none for any other name.
[[nodiscard]] std::optional<ChartExportFormat> formatNamedBy(const QString& path);
// Why an image of `format` may not be written under `path`: its extension
// names another image format (JPEG bytes in "chart.tiff" would open as
// neither); empty when the name fits or names no image format.
[[nodiscard]] QString fileNameFormatProblem(const QString& path, ChartExportFormat format);

// Writes the bytes as the frame export lands its files: through symbolic
// links to the file they name, refusing a destination that is not a regular
// file (a FIFO, a device, a folder), written in full beside it before it
// replaces the old file, whose permissions it keeps; a failed write leaves
// the old file whole. Empty on success, else the reason, naming the file
// ("Writing "…" failed: the disk is full.").
[[nodiscard]] QString writeChartImage(const QString& path, const QByteArray& data);

// The file a drag offers: `fileName` in a folder of its own inside a
// temporary folder of the process, which is removed when the process ends.
// Writing again with the same folder replaces the file. Empty on failure.
[[nodiscard]] QString newChartDragFolder();
[[nodiscard]] QString writeChartDragFile(const QString& folder, const QString& fileName, const QByteArray& data);

// The chart's own settings, else the remembered last ones when they read,
// else the defaults (1280 × 720 pt, PNG, 3×, opaque).
[[nodiscard]] ChartExportSettings initialChartExportSettings(const std::optional<ChartExportSettings>& chartSettings,
    const std::optional<Json>& lastUsed);

} // namespace vorn
