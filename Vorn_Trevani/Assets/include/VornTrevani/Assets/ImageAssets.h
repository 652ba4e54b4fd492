#pragma once
// Turning dropped, pasted or chosen bytes into a document asset, and the
// small rules of placing a picture in a chart.
//
// SVG is recognised by a type hint or by "<svg" in the first 4096 bytes
// (valid UTF-8 only) and kept as it is, sized from its opening tag. PNG,
// JPEG, GIF and WebP are recognised by their signatures and kept as they are,
// sized from their headers (JPEG orientations 5–8 swap width and height).
// Every other picture format is converted to PNG by the installed converter
// (the view layer supplies one over its image library); without one, or when
// it fails, there is no asset. The bytes are outside input: every header read
// is bounds-checked.

#include "VornTrevani/Assets/DocumentAsset.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace vorn {

namespace imageTypes {
inline const QString svg = QStringLiteral("image/svg+xml");
inline const QString png = QStringLiteral("image/png");
inline const QString jpeg = QStringLiteral("image/jpeg");
inline const QString gif = QStringLiteral("image/gif");
inline const QString webp = QStringLiteral("image/webp");
inline const QString tiff = QStringLiteral("image/tiff");
} // namespace imageTypes

// Decodes any picture and encodes its first image, orientation applied, as
// PNG; none when the bytes hold no picture it can read.
using PngConverter = std::function<std::optional<QByteArray>(const QByteArray& bytes)>;
void setPngConverter(PngConverter converter);

// The asset for the bytes, or none when they are no picture charts can show.
// `hint` is a media type (from a file name extension or a clipboard format).
[[nodiscard]] std::optional<DocumentAsset> makeImageAsset(const QByteArray& bytes, const std::optional<QString>& hint);

// The size an SVG's opening tag gives (width and height, else the view box),
// 0 × 0 when it cannot be read.
[[nodiscard]] QSize svgPixelSize(const QByteArray& bytes);
// The displayed size of a PNG, JPEG, GIF or WebP from its header; none when
// the bytes are none of these or the header is cut short.
[[nodiscard]] std::optional<QSize> rasterPixelSize(const QByteArray& bytes, QString* mimeType = nullptr);

// The fixed size of a new image chart item: 240 × 180 for an unknown size,
// the natural size when neither side exceeds 240, else scaled so that the
// longer side is 240 (rounded half away from zero).
[[nodiscard]] QSize imageItemSize(int64_t pixelWidth, int64_t pixelHeight);
// "image-" followed by the first 8 characters of a new UUID.
[[nodiscard]] std::string newImageItemId();
// The "Couldn't Add Image" alert for a file name, or for pasted content.
[[nodiscard]] Alert imageRejectedAlert(const std::optional<QString>& name);

} // namespace vorn
