#pragma once
// PNG data made fast enough for a large chart export. A 2560 × 1440 picture
// through one thread of Qt's writer took longer than drawing the chart: here
// the rows are filtered and compressed in strips on several threads (the
// background pool's and the caller's own), each strip a run of deflate
// blocks ending on a byte boundary, joined into the one zlib stream that is
// the image's data. zlib's fastest level: a chart's flat colours compress
// nearly as well as at the default level in a fraction of the time.
//
// An opaque image (Format_RGB32) is written as 8-bit RGB, any other as 8-bit
// RGBA with straight alpha (a premultiplied image is unpremultiplied on the
// way). An sRGB image carries the sRGB chunk; a set resolution its pHYs
// chunk. Each row takes the filter (none, left or up) whose bytes sum
// smallest, the usual guess at what compresses best.
//
// Any thread. The caller does strips itself and waits only for those other
// threads have begun, so a busy pool delays it but never stalls it.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace vorn {

// None for a null image or when compressing fails.
[[nodiscard]] std::optional<QByteArray> encodePng(const QImage& image);

} // namespace vorn
