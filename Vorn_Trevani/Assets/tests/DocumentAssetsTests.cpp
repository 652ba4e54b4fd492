/*
 * Checks how picture bytes become document assets and how the asset store keeps and reloads them.
 * The helpers in the unnamed namespace assemble small files in memory, either wholly by hand,
 * through Qt's writer, or by splicing an orientation chunk into what Qt wrote. The tests pass
 * those bytes to makeImageAsset and compare the type, size, id and data it returns, where an empty
 * result means the bytes were refused. The store tests build on the same assets, and the last test
 * takes the path through a file on disk.
 */
#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Assets/ImageAssets.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Takes ints so that values above 127, such as 0xFF, can be listed without a narrowing error. Each
// is cut to its low eight bits.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Most significant byte first, as PNG and an "MM" TIFF block store numbers: 13 gives 00 00 00 0D.
// The shift binds tighter than the mask, so each term is a shifted value cut to one byte.
QByteArray be32(uint32_t v)
{
    return bytes({int(v >> 24 & 0xFF), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)});
}

// Least significant byte first, the order of RIFF chunk sizes in WebP.
QByteArray le32(uint32_t v)
{
    return bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24 & 0xFF)});
}

// A PNG signature and header chunk without any image data.
QByteArray pngHeader(uint32_t width, uint32_t height)
{
    QByteArray out = bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});
    // The chunk is 4 bytes of length, 4 of type, 13 of content and 4 in the checksum's place, here
    // zero. With the 8-byte signature that makes 33 bytes, and the first 24 end just after the
    // height.
    out += be32(13) + QByteArray("IHDR") + be32(width) + be32(height) + bytes({8, 6, 0, 0, 0}) + be32(0);
    return out;
}

// A TIFF block (as Exif carries it) whose first directory holds only the
// orientation tag.
QByteArray exifBlock(int orientation)
{
    // "MM" selects big-endian numbers and 8 is the offset of the directory, right after this
    // header. The entry is tag 0x0112, type 3 (a 16-bit number), count 1. Its value sits in the
    // first two bytes of a four-byte field, hence the two zeros after it. The closing zero says
    // that no directory follows. The block is 26 bytes long.
    return QByteArray("MM") + bytes({0, 42}) + be32(8) + bytes({0, 1}) // one entry
        + bytes({0x01, 0x12, 0, 3}) + be32(1) + bytes({0, orientation, 0, 0}) + be32(0);
}

// A JPEG header: an Exif block with the orientation, then a baseline frame,
// and no scan.
QByteArray jpegHeader(int width, int height, int orientation)
{
    QByteArray app1 = QByteArray("Exif") + bytes({0, 0}) + exifBlock(orientation);
    // A JPEG segment length counts its own two bytes but not the marker: 6 for the "Exif" prefix,
    // 26 for the block and 2 make 34.
    const int app1Length = int(app1.size()) + 2;
    QByteArray out = bytes({0xFF, 0xD8, 0xFF, 0xE1, app1Length >> 8, app1Length & 0xFF}) + app1;
    // Frame length 17 is 8 fixed bytes plus 3 for each of the 3 components. Height comes before
    // width in this segment.
    out += bytes({0xFF, 0xC0, 0, 17, 8, height >> 8, height & 0xFF, width >> 8, width & 0xFF, 3});
    // The nine zero bytes fill the three component entries, so that the frame has its declared
    // length before the end marker.
    out += QByteArray(9, '\0') + bytes({0xFF, 0xD9});
    return out;
}

// A whole picture file of `format` written by Qt, with the orientation Qt
// stores for the formats that take one (JPEG and TIFF).
QByteArray picture(const char* format, int width, int height,
    QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.setPixel(0, 0, qRgb(255, 0, 0)); // a corner to tell the turns apart
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Must be set before the write. The width and height given to this function are those of the
    // pixels before the turn, so a 400 by 300 JPEG with a quarter turn is shown as 300 by 400.
    writer.setTransformation(orientation);
    // An ASSERT would not compile in a function that returns a value, so after a failed write the
    // caller still gets whatever bytes there are.
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return out;
}

// The checksum PNG chunks use, worked out bit by bit from the lowest bit. It starts from all ones
// and is inverted at the end, so empty input gives 0.
uint32_t crc32(const QByteArray& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const char c : data) {
        // Without the cast, a char of 0x80 or above could be sign-extended and flip the upper 24
        // bits as well.
        crc ^= uint8_t(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// A PNG with an eXIf chunk (after its header) holding the orientation.
QByteArray pngWithExif(int width, int height, int orientation)
{
    const QByteArray png = picture("png", width, height);
    const QByteArray body = QByteArray("eXIf") + exifBlock(orientation);
    // The length covers the content alone, so the four type letters are taken off (30 - 4 = 26),
    // whereas the checksum covers type and content.
    const QByteArray chunk = be32(uint32_t(body.size() - 4)) + body + be32(crc32(body));
    return png.left(33) + chunk + png.mid(33); // signature (8) and IHDR (25) first
}

// A WebP in the extended form with an EXIF chunk holding the orientation.
QByteArray webpWithExif(int width, int height, int orientation)
{
    const QByteArray simple = picture("webp", width, height);
    // The extended header stores each dimension less one in three little-endian bytes: a width of
    // 40 becomes 27 00 00 in hex.
    const auto u24 = [](int v) { return bytes({v & 0xFF, v >> 8 & 0xFF, v >> 16 & 0xFF}); };
    // The 10 bytes of content are four of flags and three for each dimension. Flag 0x08 announces
    // the EXIF chunk.
    const QByteArray header = QByteArray("VP8X") + le32(10) + bytes({0x08, 0, 0, 0}) + u24(width - 1) + u24(height - 1);
    QByteArray exif = exifBlock(orientation);
    QByteArray exifChunk = QByteArray("EXIF") + le32(uint32_t(exif.size())) + exif;
    // RIFF chunks start at even offsets. The padding byte is not counted in the chunk's own size,
    // which is why it is added after the size was written.
    if (exif.size() % 2)
        exifChunk += '\0';
    // Skips the first 12 bytes of Qt's file ("RIFF", the size and "WEBP"), which are written anew
    // around the added chunks.
    const QByteArray body = QByteArray("WEBP") + header + simple.mid(12) + exifChunk;
    return QByteArray("RIFF") + le32(uint32_t(body.size())) + body;
}

// Decodes the whole picture, not just its header. The reader does not apply a stored orientation
// by default, so this is the size of the pixels as stored, and a failed decode gives 0 by 0.
QSize decodedSize(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read().size();
}

} // namespace

TEST(DocumentAsset, RecordRoundTripsWithBase64Data)
{
    // The length is given because the first byte is zero, where a plain C string would end.
    const QByteArray data("\x00\x01\xFFpicture", 10);
    const DocumentAsset asset{DocumentAsset::sha256Hex(data), data, "image/png", 3, 4};
    const Json stored = asset.toJson();
    // Compares text, so the order of the keys and the padded base64 (10 bytes give 16 characters)
    // are fixed as well as the values.
    EXPECT_EQ(stored.dump(), std::string(R"({"id":")") + asset.id + R"(","data":"AAH/cGljdHVyZQ==","mimeType":"image/png","pixelWidth":3,"pixelHeight":4})");
    EXPECT_EQ(DocumentAsset::fromJson(stored), asset);
    // A well-known digest, which pins the algorithm and the lower-case hex form.
    EXPECT_EQ(DocumentAsset::sha256Hex(QByteArray("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(DocumentAsset, MalformedRecordsFail)
{
    // In turn: a missing height, data that is not base64, and a width that is not whole.
    for (const char* text : {R"({"id":"a","data":"AA==","mimeType":"image/png","pixelWidth":1})",
             R"({"id":"a","data":"not base64!","mimeType":"image/png","pixelWidth":1,"pixelHeight":1})",
             R"({"id":"a","data":"AA==","mimeType":"image/png","pixelWidth":1.5,"pixelHeight":1})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)DocumentAsset::fromJson(Json::parse(text)), DecodingError);
    }
}

TEST(DocumentAssetStore, StoresEachPictureOnceAndRoundTrips)
{
    DocumentAssetStore store;
    const auto asset = makeImageAsset(picture("png", 100, 50), std::nullopt);
    ASSERT_TRUE(asset);
    EXPECT_EQ(store.store(*asset), asset->id);
    store.store(*asset);
    EXPECT_EQ(store.assets.size(), 1u);
    EXPECT_EQ(store.asset(asset->id), asset);
    EXPECT_FALSE(store.asset("missing"));
    // Goes through text rather than handing the Json value straight back, so writing and parsing
    // are covered too.
    const auto read = DocumentAssetStore::fromJson(Json::parse(store.toJson().dump()));
    EXPECT_EQ(read->assets, store.assets);
    EXPECT_THROW((void)DocumentAssetStore::fromJson(Json::object()), DecodingError);
}

TEST(DocumentAssetStore, APictureWhoseIdHoldsOtherBytesIsKeptUnderANewId)
{
    DocumentAssetStore store;
    const auto asset = makeImageAsset(picture("png", 100, 50), std::nullopt);
    const auto other = makeImageAsset(picture("png", 10, 10), std::nullopt);
    ASSERT_TRUE(asset && other);
    // A project's record under a key that is not its bytes' digest.
    DocumentAsset impostor = *other;
    impostor.id = asset->id;
    // Put into the map directly, because the record's id must disagree with its bytes.
    store.assets.emplace(asset->id, impostor);
    const std::string id = store.storeKeepingOthers(*asset);
    EXPECT_EQ(id, asset->id + "-1");
    EXPECT_EQ(store.asset(id)->data, asset->data);
    EXPECT_EQ(store.asset(asset->id)->data, other->data) << "the other picture stays as it was";
    // A repeated call has to find the copy under the suffixed id instead of adding another.
    EXPECT_EQ(store.storeKeepingOthers(*asset), id) << "stored once";
    // The same bytes already sit under the first picture's id, but the lookup goes by the
    // picture's own id, which is still free.
    EXPECT_EQ(store.storeKeepingOthers(*other), other->id);
    EXPECT_EQ(store.assets.size(), 3u);
}

TEST(ImageAssets, RasterPicturesKeepTheirBytesAndHeaderSize)
{
    const QByteArray png = picture("png", 960, 480);
    const auto fromPng = makeImageAsset(png, std::nullopt);
    ASSERT_TRUE(fromPng);
    EXPECT_EQ(fromPng->mimeType, "image/png");
    EXPECT_EQ(fromPng->pixelWidth, 960);
    EXPECT_EQ(fromPng->id, DocumentAsset::sha256Hex(png));

    // Stored 400 wide and 300 high with a quarter turn: the asset reports the turned size while
    // its bytes stay untouched.
    const QByteArray photo = picture("jpeg", 400, 300, QImageIOHandler::TransformationRotate90);
    const auto rotated = makeImageAsset(photo, std::nullopt);
    ASSERT_TRUE(rotated);
    EXPECT_EQ(rotated->mimeType, "image/jpeg");
    EXPECT_EQ(rotated->data, photo) << "kept as it is";
    EXPECT_EQ(std::make_pair(rotated->pixelWidth, rotated->pixelHeight), std::make_pair(int64_t(300), int64_t(400)));
    const auto upright = makeImageAsset(picture("jpeg", 400, 300), std::nullopt);
    ASSERT_TRUE(upright);
    EXPECT_EQ(std::make_pair(upright->pixelWidth, upright->pixelHeight), std::make_pair(int64_t(400), int64_t(300)));

    // The smallest whole GIF: one transparent pixel.
    const auto gif = makeImageAsset(QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7"), std::nullopt);
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->mimeType, "image/gif");
    EXPECT_EQ(std::make_pair(gif->pixelWidth, gif->pixelHeight), std::make_pair(int64_t(1), int64_t(1)));

    const auto fromWebp = makeImageAsset(picture("webp", 100, 50), std::nullopt);
    ASSERT_TRUE(fromWebp);
    EXPECT_EQ(fromWebp->mimeType, "image/webp");
    EXPECT_EQ(std::make_pair(fromWebp->pixelWidth, fromWebp->pixelHeight), std::make_pair(int64_t(100), int64_t(50)));
}

TEST(ImageAssets, OtherFormatsAreConvertedToPng)
{
    const auto converted = makeImageAsset(picture("tiff", 7, 9), imageTypes::tiff);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->mimeType, "image/png");
    EXPECT_EQ(converted->id, DocumentAsset::sha256Hex(converted->data)) << "the id is the PNG's digest";
    EXPECT_TRUE(converted->data.startsWith("\x89PNG"));
    EXPECT_EQ(decodedSize(converted->data), QSize(7, 9));
    EXPECT_EQ(converted->pixelHeight, 9);
}

// The bytes of a picture's header, or of a picture cut short, are no picture:
// they used to be taken for one by their header alone.
TEST(ImageAssets, HeadersWithoutTheirPictureAreNoPicture)
{
    const QByteArray png = picture("png", 100, 50);
    const QByteArray webp = picture("webp", 100, 50);
    // The cut PNG loses its 12-byte end chunk and 8 bytes of the chunk before it. The GIF bytes
    // declare 272 by 32 in little-endian order, so a plausible size alone must not be enough.
    const std::pair<const char*, QByteArray> cases[] = {
        {"a 24-byte PNG header", pngHeader(100, 50).left(24)},
        {"a PNG header chunk", pngHeader(100, 50)},
        {"a PNG cut inside its data", png.left(png.size() - 20)},
        {"a JPEG header without a scan", jpegHeader(400, 300, 1)},
        {"a GIF header", QByteArray("GIF89a") + bytes({0x10, 0x01, 0x20, 0x00})},
        {"a WebP header", webp.left(30)},
    };
    for (const auto& [what, data] : cases) {
        SCOPED_TRACE(what);
        test::CapturedMessages decoderWarnings;
        EXPECT_FALSE(makeImageAsset(data, std::nullopt));
    }
}

// The type and size are those expected of the asset, not of the input: the TIFF case expects a
// PNG.
struct OrientationCase {
    const char* what;
    QByteArray bytes;
    const char* mimeType;
    QSize size;
};

// Pictures stored turned by a quarter (orientations 5 to 8) are as wide as
// they are stored high, whichever format carries the orientation.
TEST(ImageAssets, OrientationTurnsTheSizeInEveryFormatThatStoresOne)
{
    const OrientationCase cases[] = {
        {"JPEG, Exif 6", picture("jpeg", 40, 30, QImageIOHandler::TransformationRotate90), "image/jpeg", {30, 40}},
        {"JPEG, no turn", picture("jpeg", 40, 30), "image/jpeg", {40, 30}},
        {"PNG, eXIf 6", pngWithExif(40, 30, 6), "image/png", {30, 40}},
        {"PNG, eXIf 3 (half a turn)", pngWithExif(40, 30, 3), "image/png", {40, 30}},
        {"WebP, EXIF 8", webpWithExif(40, 30, 8), "image/webp", {30, 40}},
        {"TIFF, turned", picture("tiff", 40, 30, QImageIOHandler::TransformationRotate90), "image/png", {30, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto asset = makeImageAsset(c.bytes, std::nullopt);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->mimeType, c.mimeType);
        EXPECT_EQ(QSize(int(asset->pixelWidth), int(asset->pixelHeight)), c.size);
        // Picks out the converted picture only. A PNG kept with its eXIf chunk would decode here
        // to its stored 40 by 30, since decodedSize ignores the orientation.
        if (asset->mimeType == "image/png" && asset->data != c.bytes) {
            EXPECT_EQ(decodedSize(asset->data), c.size) << "a converted picture is drawn turned";
        }
    }
}

TEST(ImageAssets, TruncatedAndHostileHeadersGiveNoAsset)
{
    test::CapturedMessages decoderWarnings;
    const QByteArray full = jpegHeader(4000, 3000, 6);
    // The header is 59 bytes long, so the longest prefix tried has 46 and stops just before the
    // low byte of the width.
    for (int cut = 0; cut < full.size() - 12; ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(makeImageAsset(full.left(cut), std::nullopt));
    }
    // A segment length pointing far past the end.
    EXPECT_FALSE(makeImageAsset(bytes({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 0, 0}), std::nullopt));
    // The explicit length keeps the four zero size bytes, which would otherwise end the string
    // after "RIFF".
    EXPECT_FALSE(makeImageAsset(QByteArray("RIFF\0\0\0\0WEBPVP8 ", 16), std::nullopt));
    EXPECT_FALSE(makeImageAsset(QByteArray(), std::nullopt));
}

// A size of 0 by 0 stands for a picture whose tag yields no usable size. It still becomes an
// asset.
struct SvgCase {
    const char* text;
    QSize size;
};

TEST(ImageAssets, SvgSizeComesFromTheOpeningTag)
{
    // A percentage is no usable width, so the viewBox decides, and one dimension alone is not
    // enough. Names match in any case, but single-quoted values are not read. Halves round up (2.5
    // gives 3), a number too large for a double counts as none, and a viewBox part that is not a
    // number is skipped, leaving 0 0 10 20.
    const SvgCase cases[] = {
        {R"(<svg width="120px" height="80">)", {120, 80}},
        {R"(<svg viewBox="0 0 300,150">)", {300, 150}},
        {R"(<svg width="50%" viewBox="0 0 10 10">)", {10, 10}},
        {R"(<svg width="10">)", {0, 0}},
        {R"(<SVG WIDTH = "2.5" HEIGHT="3.5">)", {3, 4}},
        {R"(<svg width='10' height='10'>)", {0, 0}},
        {R"(<svg width="1e400" height="2">)", {0, 0}},
        {R"(<svg viewBox="0 0 a 10 20">)", {10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(svgPixelSize(QByteArray(c.text)), c.size);
        const auto asset = makeImageAsset(QByteArray(c.text), std::nullopt);
        ASSERT_TRUE(asset);
        EXPECT_EQ(asset->mimeType, "image/svg+xml");
    }
}

TEST(ImageAssets, SvgIsRecognisedOnlyInItsFirst4096BytesOrByHint)
{
    const QByteArray late = QByteArray(5000, ' ') + QByteArray(R"(<svg width="5" height="5">)");
    EXPECT_FALSE(makeImageAsset(late, std::nullopt));
    // The hint gets the picture accepted, but its size is still not found so far in, which leaves
    // the width at 0.
    const auto hinted = makeImageAsset(late, imageTypes::svg);
    ASSERT_TRUE(hinted);
    EXPECT_EQ(hinted->pixelWidth, 0);
    // A prefix cut inside a multi-byte character does not decode.
    QByteArray cut = QByteArray(4095, ' ') + QByteArray("\xC3\xA9<svg>");
    // The 4095 spaces make 0xC3 byte 4096 and put 0xA9 just past it, so the first 4096 bytes end
    // within the character.
    EXPECT_FALSE(makeImageAsset(cut, std::nullopt));
    // Nor does one holding a surrogate, an overlong form or a value above U+10FFFF.
    for (const char* bad : {"\xED\xA0\x80", "\xC0\xBC", "\xF4\x90\x80\x80"}) {
        SCOPED_TRACE(QByteArray(bad).toHex().toStdString());
        // The overlong case C0 BC would decode to "<" in a lenient decoder. A valid tag follows
        // each bad sequence, so the bad bytes are the only reason to refuse.
        const QByteArray svg = QByteArray(bad) + QByteArray(R"(<svg width="5" height="5">)");
        EXPECT_FALSE(makeImageAsset(svg, std::nullopt));
        EXPECT_EQ(svgPixelSize(svg), QSize(0, 0));
    }
    // A whole multi-byte character before the tag is fine.
    const auto accented = makeImageAsset(QByteArray("\xC3\xA9\xF0\x9F\x98\x80<svg width=\"5\" height=\"6\">"), std::nullopt);
    ASSERT_TRUE(accented);
    EXPECT_EQ(accented->pixelWidth, 5);
    EXPECT_EQ(accented->pixelHeight, 6);
}

TEST(ImageAssets, NewItemsComeInAtMost240Wide)
{
    // The longer side is brought down to 240 and smaller pictures keep their size: 3000 by 4000
    // scales by 0.06 to 180 by 240. An unknown dimension falls back to 240 by 180.
    EXPECT_EQ(imageItemSize(100, 50), QSize(100, 50));
    EXPECT_EQ(imageItemSize(960, 480), QSize(240, 120));
    EXPECT_EQ(imageItemSize(3000, 4000), QSize(180, 240));
    EXPECT_EQ(imageItemSize(0, 50), QSize(240, 180));
    EXPECT_EQ(imageItemSize(10000, 1), QSize(240, 1)) << "a sliver keeps a side of one point";
    EXPECT_EQ(imageItemSize(1, 10000), QSize(1, 240));
    const std::string id = newImageItemId();
    // The six characters of "image-" and eight more.
    EXPECT_EQ(id.size(), 14u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(id.rfind("image-", 0), 0u);
}

TEST(ImageAssets, RejectionAlertNamesTheFileOrThePastedContent)
{
    // A file name is quoted in typographic quotation marks, while no name selects the sentence
    // about pasted content.
    EXPECT_EQ(imageRejectedAlert(QStringLiteral("cat.pdf")).informativeText,
        QStringLiteral("\u201Ccat.pdf\u201D isn't an image format this chart can display."));
    EXPECT_EQ(imageRejectedAlert(std::nullopt).informativeText, QStringLiteral("The pasted content isn't an image format this chart can display."));
    EXPECT_EQ(imageRejectedAlert(std::nullopt).message, QStringLiteral("Couldn't Add Image"));
}

// A picture file becomes an asset; one that is larger than a chart takes
// (a sparse file: nothing is written), no picture or not there gives none.
TEST(ImageAssets, APictureFileIsReadUpToItsLimit)
{
    QTemporaryDir folder;
    // Returns the path of the written file. The QFile closes as the lambda returns, so the content
    // is on disk before readImageFile opens it. A negative size leaves the length as written.
    const auto write = [&](const QString& name, const QByteArray& content, qint64 size = -1) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        if (size >= 0) {
            // Grows the file after the picture was written, so the picture stays whole at the
            // start and only the length reaches the limit.
            EXPECT_TRUE(file.resize(size));
        }
        return file.fileName();
    };
    const auto read = readImageFile(write(QStringLiteral("dot.png"), picture("png", 20, 10)));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixelWidth, 20);
    EXPECT_EQ(read->pixelHeight, 10);
    // The limit itself is still accepted and one byte more is refused, so the comparison must stay
    // inclusive.
    EXPECT_TRUE(readImageFile(write(QStringLiteral("huge.png"), picture("png", 20, 10), maximumImageFileBytes)))
        << "at the limit";
    EXPECT_FALSE(readImageFile(write(QStringLiteral("over.png"), picture("png", 20, 10), maximumImageFileBytes + 1)));
    // The content decides, not the file name's extension.
    EXPECT_FALSE(readImageFile(write(QStringLiteral("notes.png"), "plain text")));
    EXPECT_FALSE(readImageFile(folder.filePath(QStringLiteral("gone.png"))));
}
