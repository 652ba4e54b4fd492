#include "VornTrevani/ChartExport/PngEncoding.h"

#include "VornTrevani/Platform/BackgroundPool.h"

#include <QColorSpace>
#include <QThread>
#include <QThreadPool>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace vorn {

namespace {

// Rows per strip at least: a strip's deflate restarts without the last
// strip's history, which costs a little compression at each join.
constexpr int leastStripRows = 64;
constexpr int mostStrips = 32;
constexpr int mostThreads = 8;
// An image data chunk holds at most this much.
constexpr qsizetype mostChunkBytes = qsizetype(1) << 24;

struct Strip {
    int firstRow = 0;
    int endRow = 0;
    std::vector<unsigned char> deflated;
    uLong adler = 1;
    uLong length = 0;
    bool ok = false;
};

// The work of one encoding, shared with the pool's tasks: one that starts
// after the caller has gone finds no strip left and holds the image alone.
struct Encoding {
    QImage image;
    int channels = 3;
    std::vector<Strip> strips;
    std::atomic<int> next {0};
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;
};

// One row as PNG's bytes: RGB or RGBA from Qt's 32-bit pixels.
void rowBytes(const Encoding& encoding, int y, unsigned char* out)
{
    const auto* pixels = reinterpret_cast<const QRgb*>(encoding.image.constScanLine(y));
    const int width = encoding.image.width();
    const QImage::Format format = encoding.image.format();
    if (encoding.channels == 3) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            *out++ = static_cast<unsigned char>(qRed(pixel));
            *out++ = static_cast<unsigned char>(qGreen(pixel));
            *out++ = static_cast<unsigned char>(qBlue(pixel));
        }
        return;
    }
    const bool premultiplied = format == QImage::Format_ARGB32_Premultiplied;
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = premultiplied ? qUnpremultiply(pixels[x]) : pixels[x];
        *out++ = static_cast<unsigned char>(qRed(pixel));
        *out++ = static_cast<unsigned char>(qGreen(pixel));
        *out++ = static_cast<unsigned char>(qBlue(pixel));
        *out++ = static_cast<unsigned char>(qAlpha(pixel));
    }
}

uint64_t absoluteSum(const unsigned char* bytes, size_t count)
{
    uint64_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<uint64_t>(std::abs(static_cast<int>(static_cast<signed char>(bytes[i]))));
    return sum;
}

// Filters and deflates the strip's rows: a run of deflate blocks that ends
// on a byte boundary (a sync flush), or the stream's end for the last strip.
void encodeStrip(Encoding& encoding, Strip& strip, bool last)
{
    const size_t width = size_t(encoding.image.width()) * size_t(encoding.channels);
    const size_t bpp = size_t(encoding.channels);
    std::vector<unsigned char> previous(width, 0);
    std::vector<unsigned char> current(width);
    // Each candidate row with its filter byte in front.
    std::vector<unsigned char> none(width + 1), left(width + 1), up(width + 1);
    none[0] = 0;
    left[0] = 1;
    up[0] = 2;
    if (strip.firstRow > 0)
        rowBytes(encoding, strip.firstRow - 1, previous.data());

    z_stream stream {};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    const size_t rows = size_t(strip.endRow - strip.firstRow);
    strip.deflated.resize(deflateBound(&stream, uLong((width + 1) * rows)) + 64);
    stream.next_out = strip.deflated.data();
    stream.avail_out = uInt(strip.deflated.size());
    bool ok = true;
    for (int y = strip.firstRow; y < strip.endRow && ok; ++y) {
        rowBytes(encoding, y, current.data());
        std::copy(current.begin(), current.end(), none.begin() + 1);
        for (size_t i = 0; i < width; ++i) {
            left[i + 1] = static_cast<unsigned char>(current[i] - (i >= bpp ? current[i - bpp] : 0));
            up[i + 1] = static_cast<unsigned char>(current[i] - previous[i]);
        }
        const uint64_t noneSum = absoluteSum(none.data() + 1, width);
        const uint64_t leftSum = absoluteSum(left.data() + 1, width);
        const uint64_t upSum = absoluteSum(up.data() + 1, width);
        std::vector<unsigned char>& chosen = leftSum <= upSum && leftSum <= noneSum ? left : upSum <= noneSum ? up : none;
        strip.adler = adler32(strip.adler, chosen.data(), uInt(chosen.size()));
        strip.length += uLong(chosen.size());
        stream.next_in = chosen.data();
        stream.avail_in = uInt(chosen.size());
        const bool lastRow = y + 1 == strip.endRow;
        const int flush = !lastRow ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        const int result = deflate(&stream, flush);
        ok = (flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK) && stream.avail_in == 0;
        std::swap(previous, current);
    }
    if (ok) {
        strip.deflated.resize(strip.deflated.size() - stream.avail_out);
        strip.ok = true;
    }
    deflateEnd(&stream);
}

void work(Encoding& encoding)
{
    const int count = int(encoding.strips.size());
    for (;;) {
        const int index = encoding.next.fetch_add(1);
        if (index >= count)
            return;
        Strip& strip = encoding.strips[size_t(index)];
        // A strip whose buffers cannot be had fails the encoding; it still
        // counts as done, so the caller is never left waiting.
        try {
            encodeStrip(encoding, strip, index + 1 == count);
        } catch (const std::bad_alloc&) {
            strip.ok = false;
        }
        {
            const std::lock_guard lock(encoding.mutex);
            ++encoding.done;
        }
        encoding.finished.notify_all();
    }
}

void appendBigEndian(QByteArray& out, uint32_t value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char* type, const char* data, qsizetype length)
{
    appendBigEndian(out, uint32_t(length));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, length);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(length + 4));
    appendBigEndian(out, uint32_t(crc));
}

// The image as the encoder reads it: 8-bit RGB or RGBA rows; false when
// it cannot be converted.
bool takeImage(Encoding& encoding, const QImage& source)
{
    const QImage::Format format = source.format();
    if (format == QImage::Format_RGB32) {
        encoding.image = source;
        encoding.channels = 3;
    } else if (format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied) {
        encoding.image = source;
        encoding.channels = 4;
    } else {
        encoding.image = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        encoding.channels = source.hasAlphaChannel() ? 4 : 3;
    }
    return !encoding.image.isNull();
}

// Every strip deflated, on the calling thread and a few of the pool's.
void deflateStrips(const std::shared_ptr<Encoding>& encoding)
{
    const int height = encoding->image.height();
    const int stripCount = std::clamp(height / leastStripRows, 1, mostStrips);
    encoding->strips.resize(size_t(stripCount));
    for (int index = 0; index < stripCount; ++index) {
        encoding->strips[size_t(index)].firstRow = int(int64_t(height) * index / stripCount);
        encoding->strips[size_t(index)].endRow = int(int64_t(height) * (index + 1) / stripCount);
    }
    const int helpers = std::min({stripCount, QThread::idealThreadCount(), mostThreads}) - 1;
    for (int i = 0; i < helpers; ++i)
        backgroundPool().start([encoding] { work(*encoding); });
    work(*encoding);
    std::unique_lock lock(encoding->mutex);
    encoding->finished.wait(lock, [&] { return encoding->done == stripCount; });
}

// The zlib stream: its header (deflate, 32K window, fastest), the strips,
// and the Adler-32 of everything it holds; none when a strip failed.
std::optional<QByteArray> zlibStream(const Encoding& encoding)
{
    QByteArray stream;
    qsizetype deflatedSize = 0;
    for (const Strip& strip : encoding.strips) {
        if (!strip.ok)
            return std::nullopt;
        deflatedSize += qsizetype(strip.deflated.size());
    }
    stream.reserve(deflatedSize + 6);
    stream.append(char(0x78));
    stream.append(char(0x01));
    uLong adler = 1;
    for (const Strip& strip : encoding.strips) {
        stream.append(reinterpret_cast<const char*>(strip.deflated.data()), qsizetype(strip.deflated.size()));
        adler = adler32_combine(adler, strip.adler, z_off_t(strip.length));
    }
    appendBigEndian(stream, uint32_t(adler));
    return stream;
}

// The chunks before the pixels: the header, the colour space (sRGB, with
// the gamma readers without colour management take instead) and the
// resolution, where the image has them.
void appendImageChunks(QByteArray& out, const Encoding& encoding)
{
    const QImage& image = encoding.image;
    QByteArray header;
    appendBigEndian(header, uint32_t(image.width()));
    appendBigEndian(header, uint32_t(image.height()));
    header.append(char(8));                               // bits per channel
    header.append(char(encoding.channels == 3 ? 2 : 6));  // RGB or RGBA
    header.append(char(0));                               // deflate
    header.append(char(0));                               // adaptive filtering
    header.append(char(0));                               // not interlaced
    appendChunk(out, "IHDR", header.constData(), header.size());
    if (image.colorSpace() == QColorSpace(QColorSpace::SRgb)) {
        const char intent = 0; // perceptual
        appendChunk(out, "sRGB", &intent, 1);
        QByteArray gamma;
        appendBigEndian(gamma, 45455);
        appendChunk(out, "gAMA", gamma.constData(), gamma.size());
    }
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray resolution;
        appendBigEndian(resolution, uint32_t(image.dotsPerMeterX()));
        appendBigEndian(resolution, uint32_t(image.dotsPerMeterY()));
        resolution.append(char(1)); // per metre
        appendChunk(out, "pHYs", resolution.constData(), resolution.size());
    }
}

} // namespace

std::optional<QByteArray> encodePng(const QImage& source)
{
    if (source.isNull())
        return std::nullopt;
    auto encoding = std::make_shared<Encoding>();
    if (!takeImage(*encoding, source))
        return std::nullopt;
    deflateStrips(encoding);
    const std::optional<QByteArray> stream = zlibStream(*encoding);
    if (!stream)
        return std::nullopt;
    QByteArray out;
    out.reserve(stream->size() + 128);
    out.append("\x89PNG\r\n\x1a\n", 8);
    appendImageChunks(out, *encoding);
    for (qsizetype offset = 0; offset < stream->size(); offset += mostChunkBytes)
        appendChunk(out, "IDAT", stream->constData() + offset, std::min(mostChunkBytes, stream->size() - offset));
    appendChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace vorn
