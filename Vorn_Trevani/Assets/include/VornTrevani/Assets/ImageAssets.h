#pragma once
// Turning dropped, pasted or chosen bytes into a document asset, and the
// small rules of placing a picture in a chart.
//
// SVG is recognised by a type hint or by "<svg" in the first 4096 bytes
// (valid UTF-8 only) and kept as it is, sized from its opening tag. Every
// other picture is decoded with Qt's image reader before it is accepted: a
// header without its picture is no picture. PNG, JPEG, GIF and WebP are kept
// as they are, sized as displayed: the stored size, turned when the picture's
// orientation (Exif in JPEG, eXIf in PNG, EXIF in WebP) turns it by a quarter.
// Every other format is converted to PNG, drawn with its orientation applied.
// The bytes are outside input: a picture that does not decode gives no asset.
//
// Any thread: the decoding runs synchronously, with Qt's reentrant image
// reader (the chart panels decode a chosen file on the background pool).

#include "VornTrevani/Assets/DocumentAsset.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <QByteArray>
#include <QSize>
#include <QString>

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

// The asset for the bytes, or none when they are no picture charts can show.
// `hint` is a media type (from a file name extension or a clipboard format).
[[nodiscard]] std::optional<DocumentAsset> makeImageAsset(const QByteArray& bytes, const std::optional<QString>& hint);

// The largest picture file a chart takes (chosen, dropped, pasted or
// replacing another): larger ones are refused before they are read.
inline constexpr qint64 maximumImageFileBytes = 50LL * 1024 * 1024;

// The asset of a picture file, read to maximumImageFileBytes and no further
// (a pipe or a device says size 0, a file may grow while it is read) and
// typed by its name's extension; none when it cannot be read, is larger or
// is no picture. Any thread: choose one off the main thread.
[[nodiscard]] std::optional<DocumentAsset> readImageFile(const QString& path);

// The size an SVG's opening tag gives (width and height, else the view box),
// 0 × 0 when it cannot be read.
[[nodiscard]] QSize svgPixelSize(const QByteArray& bytes);

// The fixed size of an image chart item of this natural size (a new one, or
// one whose Fill Chart is turned off): 240 × 180 for an unknown size (not
// above 0, or not a number), the natural size when neither side exceeds
// 240, else scaled so that the longer side is 240 (rounded half away from
// zero), each side at least 1.
[[nodiscard]] QSize imageItemSize(double naturalWidth, double naturalHeight);
// "image-" followed by the first 8 characters of a new UUID.
[[nodiscard]] std::string newImageItemId();
// The "Couldn't Add Image" alert for a file name, or for pasted content.
[[nodiscard]] Alert imageRejectedAlert(const std::optional<QString>& name);

} // namespace vorn
