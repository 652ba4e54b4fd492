/*
 * Carries one chart item and the assets it needs as JSON bytes, and reads them back. On copy,
 * payloadForCopy gathers the item with its image asset, if it has one, and encoded writes both
 * under "item" and "assets". On paste, decode limits size and nesting, lets decodeUnchecked shape
 * the tree, then rebuilds the pictures from their bytes and points the item at the new ids.
 * Malformed input ends as an empty optional.
 */
#include "VornTrevani/Exploration/ChartItemClipboard.h"

#include "VornTrevani/Assets/ImageAssets.h"
#include "VornTrevani/ChartPanels/ItemPlacement.h"
#include "VornTrevani/Exploration/ChartElementIds.h"

#include <VornCore/Foundation/Json.h>

namespace vorn {

using namespace chart;

namespace {

constexpr qsizetype maximumPayloadBytes = 48 * 1024 * 1024;
constexpr int maximumPayloadDepth = 64;
constexpr size_t maximumAssets = 16;

// The wrapped form is tried first. If its item or one of its assets throws, the whole tree is
// tried again as a bare item with no assets.
std::optional<ChartItemPasteboardPayload> decodeUnchecked(const Json& tree)
{
    if (!tree.is_object())
        return std::nullopt;
    try {
        if (tree.contains("item") && tree.contains("assets") && tree.at("assets").is_array()) {
            ChartItemPasteboardPayload payload {decodeChartItem(tree.at("item"), "the item"), {}};
            for (const Json& asset : tree.at("assets")) {
                // Assets past the sixteenth are ignored; they do not fail the payload.
                if (payload.assets.size() == maximumAssets)
                    break;
                payload.assets.push_back(DocumentAsset::fromJson(asset));
            }
            return payload;
        }
    } catch (const std::exception&) {
        // Not a payload: it may still be a bare item.
    }
    try {
        return ChartItemPasteboardPayload {decodeChartItem(tree, "the item"), {}};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

QByteArray ChartItemPasteboardPayload::encoded() const
{
    Json assetList = Json::array();
    for (const DocumentAsset& asset : assets)
        assetList.push_back(asset.toJson());
    Json tree = Json::object();
    tree["item"] = encodeChartItem(item);
    tree["assets"] = std::move(assetList);
    return QByteArray::fromStdString(tree.dump());
}

std::optional<ChartItemPasteboardPayload> ChartItemPasteboardPayload::decode(const QByteArray& data)
{
    // Checked before parsing, so an oversized buffer costs nothing: 50331648 bytes still pass, one
    // more is refused.
    if (data.isEmpty() || data.size() > maximumPayloadBytes)
        return std::nullopt;
    Json tree;
    try {
        tree = json::parse(std::string_view(data.constData(), size_t(data.size())), maximumPayloadDepth);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    auto payload = decodeUnchecked(tree);
    if (!payload)
        return std::nullopt;
    // Only pictures stay, each under the id of its own bytes.
    std::vector<DocumentAsset> pictures;
    for (const DocumentAsset& claimed : payload->assets) {
        auto picture = makeImageAsset(claimed.data, QString::fromStdString(claimed.mimeType));
        if (!picture)
            continue;
        // The match uses the id the payload claimed, since the item was written with it. If a
        // picture is skipped above, the item keeps its old id.
        if (auto* image = payload->item.as<ImageItem>(); image && image->assetId == claimed.id)
            image->assetId = picture->id;
        pictures.push_back(std::move(*picture));
    }
    payload->assets = std::move(pictures);
    return payload;
}

std::optional<ChartItemPasteboardPayload> payloadForCopy(const Chart& chart, std::string_view id,
    const std::function<std::optional<DocumentAsset>(const std::string&)>& assetWithId)
{
    const ChartItem* item = findItem(chart, id);
    if (!item || !isChartItem(*item))
        return std::nullopt;
    ChartItemPasteboardPayload payload {*item, {}};
    // A lookup that finds nothing still leaves a valid payload, only without the asset.
    if (const auto* image = item->as<ImageItem>(); image && assetWithId)
        if (auto asset = assetWithId(image->assetId))
            payload.assets.push_back(std::move(*asset));
    return payload;
}

} // namespace vorn
