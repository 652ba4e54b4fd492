#include "VornTrevani/Assets/ImageAssets.h"

#include "AssetsLogging.h"

#include <VornCore/Foundation/Uuid.h>

#include <QBuffer>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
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

// --- Exif orientation, read from the bytes. All reads are bounds-checked.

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
    [[nodiscard]] bool startsWith(qsizetype o, const char* text, qsizetype count) const
    {
        return has(o, count) && std::memcmp(data + o, text, size_t(count)) == 0;
    }
};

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

// The Exif orientation of a PNG (its "eXIf" chunk) or a WebP (its "EXIF"
// chunk), or 0: Qt's readers of these formats do not report it. JPEG and TIFF
// orientations come from Qt's readers.
int containerOrientation(const Reader& r)
{
    if (r.startsWith(0, "\x89PNG\r\n\x1a\n", 8)) {
        for (qsizetype o = 8; r.has(o, 8);) {
            const qsizetype length = qsizetype(r.be32(o));
            if (r.startsWith(o + 4, "eXIf", 4))
                return exifOrientation(r, o + 8, length);
            if (r.startsWith(o + 4, "IDAT", 4) || !r.has(o + 8, length))
                return 0;
            o += 12 + length;
        }
        return 0;
    }
    if (r.startsWith(0, "RIFF", 4) && r.startsWith(8, "WEBP", 4)) {
        for (qsizetype o = 12; r.has(o, 8);) {
            const qsizetype length = qsizetype(r.le32(o + 4));
            if (r.startsWith(o, "EXIF", 4)) {
                // Some writers keep the JPEG segment's "Exif\0\0" before the block.
                const qsizetype skip = r.startsWith(o + 8, "Exif\0\0", 6) ? 6 : 0;
                return exifOrientation(r, o + 8 + skip, length - skip);
            }
            if (!r.has(o + 8, length))
                return 0;
            o += 8 + length + (length & 1);
        }
    }
    return 0;
}

// The media type of the formats kept as they are, or none.
std::optional<QString> keptType(const QByteArray& format)
{
    if (format == "png")
        return imageTypes::png;
    if (format == "jpeg" || format == "jpg")
        return imageTypes::jpeg;
    if (format == "gif")
        return imageTypes::gif;
    if (format == "webp")
        return imageTypes::webp;
    return std::nullopt;
}

// The largest side a kept picture is decoded at only to check that it
// decodes, by the readers that can decode smaller (JPEG, PNG): a big photo is
// not held whole in memory for that.
constexpr int checkedSide = 512;

DocumentAsset keep(const QByteArray& bytes, const QString& mimeType, QSize size)
{
    return DocumentAsset{DocumentAsset::sha256Hex(bytes), bytes, mimeType.toStdString(), size.width(), size.height()};
}

} // namespace

QSize svgPixelSize(const QByteArray& bytes)
{
    const auto text = prefixText(bytes);
    return text ? svgTextSize(*text) : QSize(0, 0);
}

std::optional<DocumentAsset> makeImageAsset(const QByteArray& bytes, const std::optional<QString>& hint)
{
    if (conforms(hint, imageTypes::svg))
        return keep(bytes, imageTypes::svg, svgPixelSize(bytes));
    if (const auto text = prefixText(bytes); text && mentionsSvg(*text))
        return keep(bytes, imageTypes::svg, svgTextSize(*text));

    QByteArray source = bytes; // shared with `bytes`, not copied: QBuffer only reads it
    QBuffer buffer(&source);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return std::nullopt;
    const QByteArray format = reader.format();
    const QSize stored = reader.size();
    const Reader r{reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size()};
    const bool quarterTurn
        = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90) || containerOrientation(r) > 4;

    if (const std::optional<QString> type = keptType(format)) {
        // Accepted only once it decodes: a header alone is no picture.
        if (stored.isValid() && std::max(stored.width(), stored.height()) > checkedSide
            && reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(stored.scaled(checkedSide, checkedSide, Qt::KeepAspectRatio));
        const QImage checked = reader.read();
        if (checked.isNull()) {
            qCInfo(lcAssets) << "A" << format << "picture was refused:" << reader.errorString();
            return std::nullopt;
        }
        QSize size = stored.isValid() ? stored : checked.size();
        if (quarterTurn)
            size.transpose();
        return keep(bytes, *type, size);
    }

    // Any other format: drawn at full size with its orientation applied, as PNG.
    buffer.seek(0);
    QImageReader converter(&buffer, format);
    converter.setAutoTransform(true);
    const QImage image = converter.read();
    if (image.isNull()) {
        qCInfo(lcAssets) << "A" << format << "picture was refused:" << converter.errorString();
        return std::nullopt;
    }
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!QImageWriter(&out, "png").write(image))
        return std::nullopt;
    return keep(png, imageTypes::png, image.size());
}

QSize imageItemSize(double naturalWidth, double naturalHeight)
{
    if (!(naturalWidth > 0) || !(naturalHeight > 0) || !std::isfinite(naturalWidth) || !std::isfinite(naturalHeight))
        return {240, 180};
    const double scale = std::min(240.0 / std::max(naturalWidth, naturalHeight), 1.0);
    // A sliver of a picture (10000 × 1) keeps a side of one point, never none.
    const auto side = [scale](double natural) { return std::max(1, int(std::round(natural * scale))); };
    return QSize(side(naturalWidth), side(naturalHeight));
}

std::string newImageItemId()
{
    return "image-" + Uuid::random().toString().substr(0, 8);
}

Alert imageRejectedAlert(const std::optional<QString>& name)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = QCoreApplication::translate("vorn::ImageAssets", "Couldn't Add Image");
    alert.informativeText = name
        ? QCoreApplication::translate("vorn::ImageAssets", "\u201C%1\u201D isn't an image format this chart can display.").arg(*name)
        : QCoreApplication::translate("vorn::ImageAssets", "The pasted content isn't an image format this chart can display.");
    alert.buttons = {Alert::okTitle()};
    return alert;
}

std::optional<DocumentAsset> readImageFile(const QString& path)
{
    QFile file(path);
    if (file.size() > maximumImageFileBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(maximumImageFileBytes + 1);
    if (bytes.size() > maximumImageFileBytes || file.error() != QFileDevice::NoError)
        return std::nullopt;
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    return makeImageAsset(bytes, type.startsWith(QLatin1String("image/")) ? std::optional<QString>(type) : std::nullopt);
}

} // namespace vorn
