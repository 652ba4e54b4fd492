#include "VornTrevani/Assets/ImageAssets.h"

#include <VornCore/Foundation/Uuid.h>

#include <QMimeDatabase>
#include <QMimeType>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace vorn {

namespace {

PngConverter& converter()
{
    static PngConverter installed;
    return installed;
}

bool conforms(const std::optional<QString>& type, const QString& target)
{
    if (!type || type->isEmpty())
        return false;
    if (*type == target)
        return true;
    const QMimeType known = QMimeDatabase().mimeTypeForName(*type);
    return known.isValid() && known.inherits(target);
}

// The first 4096 bytes as text, when they are strict UTF-8 (no overlong
// forms, surrogates or values above U+10FFFF, and a prefix cut inside a
// character does not decode).
std::optional<QString> prefixText(const QByteArray& bytes)
{
    const QByteArray prefix = bytes.left(4096);
    if (!prefix.isValidUtf8())
        return std::nullopt;
    return QString::fromUtf8(prefix);
}

bool mentionsSvg(const QString& text)
{
    return text.contains(QStringLiteral("<svg"), Qt::CaseInsensitive);
}

// A whole decimal number rounded half away from zero; none when the text is
// not a plain decimal number or the result is not a finite 64-bit integer.
std::optional<int64_t> roundedNumber(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    const std::string utf8 = text.toStdString();
    const double value = std::strtod(utf8.c_str(), nullptr);
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < -9.2e18 || rounded > 9.2e18)
        return std::nullopt;
    return static_cast<int64_t>(rounded);
}

// The pattern of one double-quoted attribute of a tag, its value captured.
QRegularExpression attributePattern(const QString& name)
{
    return QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(R"re(\s*=\s*"([^"]*)")re"),
        QRegularExpression::CaseInsensitiveOption);
}

std::optional<QString> attribute(const QString& tag, const QRegularExpression& pattern)
{
    const QRegularExpressionMatch match = pattern.match(tag);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

std::optional<int64_t> length(const QString& tag, const QRegularExpression& pattern)
{
    auto value = attribute(tag, pattern);
    if (!value)
        return std::nullopt;
    if (value->endsWith(QStringLiteral("px")))
        value->chop(2);
    return roundedNumber(*value);
}

// The size the opening tag in an SVG's first bytes gives.
QSize svgTextSize(const QString& text)
{
    static const QRegularExpression open(QStringLiteral("<svg[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression widthPattern = attributePattern(QStringLiteral("width"));
    static const QRegularExpression heightPattern = attributePattern(QStringLiteral("height"));
    static const QRegularExpression viewBoxPattern = attributePattern(QStringLiteral("viewBox"));
    static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
    const QRegularExpressionMatch match = open.match(text);
    if (!match.hasMatch())
        return QSize(0, 0);
    const QString tag = match.captured(0);
    const auto width = length(tag, widthPattern);
    const auto height = length(tag, heightPattern);
    auto clampInt = [](int64_t v) { return int(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())); };
    if (width && height)
        return QSize(clampInt(*width), clampInt(*height));
    const auto viewBox = attribute(tag, viewBoxPattern);
    if (!viewBox)
        return QSize(0, 0);
    std::vector<int64_t> numbers;
    for (const QString& piece : viewBox->split(separators, Qt::SkipEmptyParts)) {
        if (const auto number = roundedNumber(piece))
            numbers.push_back(*number);
    }
    if (numbers.size() != 4)
        return QSize(0, 0);
    return QSize(clampInt(numbers[2]), clampInt(numbers[3]));
}

// --- Raster headers. All reads are bounds-checked.

struct Reader {
    const unsigned char* data;
    qsizetype size;
    [[nodiscard]] bool has(qsizetype offset, qsizetype count) const
    {
        return offset >= 0 && count >= 0 && offset <= size && count <= size - offset;
    }
    [[nodiscard]] uint32_t be16(qsizetype o) const { return uint32_t(data[o]) << 8 | data[o + 1]; }
    [[nodiscard]] uint32_t le16(qsizetype o) const { return uint32_t(data[o + 1]) << 8 | data[o]; }
    [[nodiscard]] uint32_t be32(qsizetype o) const { return be16(o) << 16 | be16(o + 2); }
    [[nodiscard]] uint32_t le32(qsizetype o) const { return le16(o + 2) << 16 | le16(o); }
    [[nodiscard]] uint32_t le24(qsizetype o) const { return uint32_t(data[o + 2]) << 16 | le16(o); }
    [[nodiscard]] bool startsWith(qsizetype o, const char* text, qsizetype count) const
    {
        return has(o, count) && std::memcmp(data + o, text, size_t(count)) == 0;
    }
};

std::optional<QSize> pngSize(const Reader& r)
{
    if (!r.startsWith(0, "\x89PNG\r\n\x1a\n", 8) || !r.startsWith(12, "IHDR", 4) || !r.has(16, 8))
        return std::nullopt;
    const uint32_t width = r.be32(16), height = r.be32(20);
    if (width > uint32_t(std::numeric_limits<int>::max()) || height > uint32_t(std::numeric_limits<int>::max()))
        return std::nullopt;
    return QSize(int(width), int(height));
}

std::optional<QSize> gifSize(const Reader& r)
{
    if (!(r.startsWith(0, "GIF87a", 6) || r.startsWith(0, "GIF89a", 6)) || !r.has(6, 4))
        return std::nullopt;
    return QSize(int(r.le16(6)), int(r.le16(8)));
}

// The orientation tag (0x0112) of IFD0 of an Exif block, or 0.
int exifOrientation(const Reader& r, qsizetype start, qsizetype length)
{
    if (!r.has(start, length) || length < 8)
        return 0;
    const Reader tiff{r.data + start, length};
    bool little = false;
    if (tiff.startsWith(0, "II", 2))
        little = true;
    else if (!tiff.startsWith(0, "MM", 2))
        return 0;
    auto u16 = [&](qsizetype o) { return little ? tiff.le16(o) : tiff.be16(o); };
    auto u32 = [&](qsizetype o) { return little ? tiff.le32(o) : tiff.be32(o); };
    const qsizetype ifd = qsizetype(u32(4));
    if (!tiff.has(ifd, 2))
        return 0;
    const uint32_t count = u16(ifd);
    for (uint32_t i = 0; i < count; ++i) {
        const qsizetype entry = ifd + 2 + qsizetype(i) * 12;
        if (!tiff.has(entry, 12))
            return 0;
        if (u16(entry) == 0x0112)
            return int(u16(entry + 8));
    }
    return 0;
}

std::optional<QSize> jpegSize(const Reader& r)
{
    if (!r.has(0, 3) || r.data[0] != 0xFF || r.data[1] != 0xD8)
        return std::nullopt;
    qsizetype o = 2;
    int orientation = 0;
    while (r.has(o, 2)) {
        if (r.data[o] != 0xFF)
            return std::nullopt;
        const unsigned char marker = r.data[o + 1];
        if (marker == 0xFF) { // fill byte
            ++o;
            continue;
        }
        o += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9 || marker == 0xDA || !r.has(o, 2))
            return std::nullopt;
        const qsizetype length = qsizetype(r.be16(o));
        if (length < 2 || !r.has(o, length))
            return std::nullopt;
        if (marker == 0xE1 && r.startsWith(o + 2, "Exif\0\0", 6))
            orientation = exifOrientation(r, o + 8, length - 8);
        const bool frame = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7)
                return std::nullopt;
            int height = int(r.be16(o + 3)), width = int(r.be16(o + 5));
            if (orientation > 4)
                std::swap(width, height);
            return QSize(width, height);
        }
        o += length;
    }
    return std::nullopt;
}

std::optional<QSize> webpSize(const Reader& r)
{
    if (!r.startsWith(0, "RIFF", 4) || !r.startsWith(8, "WEBP", 4) || !r.has(12, 8))
        return std::nullopt;
    if (r.startsWith(12, "VP8X", 4) && r.has(24, 6))
        return QSize(int(r.le24(24) + 1), int(r.le24(27) + 1));
    if (r.startsWith(12, "VP8L", 4) && r.has(20, 5) && r.data[20] == 0x2F) {
        const uint32_t bits = r.le32(21);
        return QSize(int((bits & 0x3FFF) + 1), int(((bits >> 14) & 0x3FFF) + 1));
    }
    if (r.startsWith(12, "VP8 ", 4) && r.has(20, 10) && r.data[23] == 0x9D && r.data[24] == 0x01 && r.data[25] == 0x2A)
        return QSize(int(r.le16(26) & 0x3FFF), int(r.le16(28) & 0x3FFF));
    return std::nullopt;
}

DocumentAsset keep(const QByteArray& bytes, const QString& mimeType, QSize size)
{
    return DocumentAsset{DocumentAsset::sha256Hex(bytes), bytes, mimeType.toStdString(), size.width(), size.height()};
}

} // namespace

void setPngConverter(PngConverter installed)
{
    converter() = std::move(installed);
}

QSize svgPixelSize(const QByteArray& bytes)
{
    const auto text = prefixText(bytes);
    return text ? svgTextSize(*text) : QSize(0, 0);
}

std::optional<QSize> rasterPixelSize(const QByteArray& bytes, QString* mimeType)
{
    const Reader r{reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()};
    struct Format {
        std::optional<QSize> (*size)(const Reader&);
        const QString* type;
    };
    const Format formats[] = {{pngSize, &imageTypes::png}, {jpegSize, &imageTypes::jpeg}, {gifSize, &imageTypes::gif},
        {webpSize, &imageTypes::webp}};
    for (const Format& format : formats) {
        if (auto size = format.size(r)) {
            if (mimeType)
                *mimeType = *format.type;
            return size;
        }
    }
    return std::nullopt;
}

std::optional<DocumentAsset> makeImageAsset(const QByteArray& bytes, const std::optional<QString>& hint)
{
    if (conforms(hint, imageTypes::svg))
        return keep(bytes, imageTypes::svg, svgPixelSize(bytes));
    if (const auto text = prefixText(bytes); text && mentionsSvg(*text))
        return keep(bytes, imageTypes::svg, svgTextSize(*text));
    QString type;
    if (const auto size = rasterPixelSize(bytes, &type))
        return keep(bytes, type, *size);
    if (!converter())
        return std::nullopt;
    const auto png = converter()(bytes);
    if (!png)
        return std::nullopt;
    const Reader r{reinterpret_cast<const unsigned char*>(png->constData()), png->size()};
    const auto size = pngSize(r);
    if (!size)
        return std::nullopt;
    return keep(*png, imageTypes::png, *size);
}

QSize imageItemSize(int64_t pixelWidth, int64_t pixelHeight)
{
    if (pixelWidth < 1 || pixelHeight < 1)
        return {240, 180};
    const double scale = std::min(240.0 / double(std::max(pixelWidth, pixelHeight)), 1.0);
    return QSize(int(std::round(double(pixelWidth) * scale)), int(std::round(double(pixelHeight) * scale)));
}

std::string newImageItemId()
{
    return "image-" + Uuid::random().toString().substr(0, 8);
}

Alert imageRejectedAlert(const std::optional<QString>& name)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = QStringLiteral("Couldn't Add Image");
    alert.informativeText = name ? QStringLiteral("\u201C") + *name + QStringLiteral("\u201D isn't an image format this chart can display.")
                                 : QStringLiteral("The pasted content isn't an image format this chart can display.");
    alert.buttons = {QStringLiteral("OK")};
    return alert;
}

} // namespace vorn
