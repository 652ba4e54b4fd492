// A chart item on the clipboard: written with its picture, read back as a
// payload or a bare item, and refused when it is not what it claims.

#include "ChartStructureFixtures.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Exploration/ChartElementEdits.h"
#include "VornTrevani/Exploration/ChartItemClipboard.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::chart;

namespace {

// The decoder drops assets that are not pictures, so the tests need real image bytes. Their
// SHA-256 is the id a pasted asset must end up with.
const QByteArray onePixelPng = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");

// The id is left to the caller, so a test can give these bytes either their true hash or a false
// name.
DocumentAsset pngAsset(std::string id)
{
    return DocumentAsset {std::move(id), onePixelPng, "image/png", 1, 1};
}

} // namespace

TEST(ChartItemClipboard, CopyWritesUserElementsWithTheirPicture)
{
    const Chart chart = test::structureChart();
    const std::string realId = DocumentAsset::sha256Hex(onePixelPng);
    // Knows only the asset id the fixture's image refers to, and hands the picture back under its
    // hash.
    auto lookup = [&](const std::string& id) -> std::optional<DocumentAsset> {
        return id == "asset" ? std::optional(pngAsset(realId)) : std::nullopt;
    };
    const auto image = payloadForCopy(chart, "image", lookup);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->assets.size(), 1u);
    EXPECT_TRUE(payloadForCopy(chart, "text", lookup)->assets.empty());
    // Axes, legends and marks are not copied, and an unknown id is treated the same way: no
    // payload.
    for (const char* id : {"x-axis", "legend", "bar", "missing"})
        EXPECT_FALSE(payloadForCopy(chart, id, lookup)) << id;

    // The round trip keeps the assets equal because their id already is the hash of the bytes;
    // decoding would replace any other.
    const auto read = ChartItemPasteboardPayload::decode(image->encoded());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->item, image->item);
    EXPECT_EQ(read->assets, image->assets);
}

TEST(ChartItemClipboard, ABareItemPastesWithoutAssets)
{
    // The item's JSON is passed without the surrounding "item" and "assets" object, which decoding
    // accepts as a payload with no pictures.
    const auto read = ChartItemPasteboardPayload::decode(
        QByteArray::fromStdString(encodeChartItem(test::textItem("t", "Hi")).dump()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->item.as<TextItem>()->text, "Hi");
    EXPECT_TRUE(read->assets.empty());
}

TEST(ChartItemClipboard, OutsideDataIsRefusedOrCleaned)
{
    // Covers empty, malformed, wrongly shaped, incomplete, deeply nested and very large input.
    // Each must give an empty result and not throw; the message shows just the first 40 bytes.
    for (const QByteArray& bad : {QByteArray(), QByteArray("not json"), QByteArray("[1,2]"),
             QByteArray(R"({"type":"nonsense","id":"x"})"), QByteArray(R"({"item":{"type":"text"},"assets":[]})"),
             QByteArray(70, '[') + QByteArray(70, ']'), QByteArray(49 * 1024 * 1024, ' ')})
        EXPECT_FALSE(ChartItemPasteboardPayload::decode(bad)) << bad.left(40).toStdString();

    // A picture that is none is dropped; a claimed id that is not its bytes'
    // is replaced, and the image follows its picture.
    ImageItem image("image-1", ItemPosition::absolute(0, 0), "claimed", 1, 1);
    ChartItemPasteboardPayload payload {image, {pngAsset("claimed"), DocumentAsset {"junk", "not a picture", "image/png", 1, 1}}};
    const auto read = ChartItemPasteboardPayload::decode(payload.encoded());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->assets.size(), 1u);
    EXPECT_EQ(read->assets[0].id, DocumentAsset::sha256Hex(onePixelPng));
    // If the image kept "claimed", it would refer to an asset that no longer exists under that id.
    EXPECT_EQ(read->item.as<ImageItem>()->assetId, read->assets[0].id);
}

TEST(ChartItemClipboard, TwoPastesOfOneCopyGetTheirOwnIdsAtTheSameOffset)
{
    const ChartItem copied = test::textItem("t", "Hi");
    // Both ids are made from the same item, so copiedItemId must give a new one on each call.
    const auto first = itemWithNewId(copied, copiedItemId(copied));
    const auto second = itemWithNewId(copied, copiedItemId(copied));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->id(), second->id());
    EXPECT_EQ(offsetForCopy(*first).fields().position, ItemPosition::absolute(24, 24));
    // The offset counts from the copied item, not from the previous paste, so the second does not
    // end up at 48.
    EXPECT_EQ(offsetForCopy(*second).fields().position, ItemPosition::absolute(24, 24));
    EXPECT_EQ(first->as<TextItem>()->text, "Hi");
}
