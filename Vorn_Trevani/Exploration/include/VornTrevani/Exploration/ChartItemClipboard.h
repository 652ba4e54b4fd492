#pragma once
// One chart item on the clipboard, with the pictures it shows: the JSON
// object {"item": <the item's own JSON>, "assets": [<document asset>, …]}
// under the format "com.vorntrevani.chartItem". A bare item object is read
// too (without assets).
//
// The clipboard is outside input: data over 48 MiB or nested deeper than 64
// levels is no item; the item is read by the chart specification's decoder;
// an asset is kept only when its bytes decode as a picture, and takes the id
// of its bytes (so a pasted asset never stands in for another picture of
// the same claimed id: the image item follows it to its own id).
//
// Main thread (pictures are decoded synchronously).

#include "VornTrevani/Assets/DocumentAsset.h"

#include <ChartSpec/Chart/Chart.h>

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

inline const QString chartItemMimeType = QStringLiteral("com.vorntrevani.chartItem");

struct ChartItemPasteboardPayload {
    chart::ChartItem item;
    std::vector<DocumentAsset> assets;

    // UTF-8 JSON text. Throws EncodingError (a number that is not finite).
    [[nodiscard]] QByteArray encoded() const;
    // The payload, else a bare item, else none.
    [[nodiscard]] static std::optional<ChartItemPasteboardPayload> decode(const QByteArray& data);
};

// What Copy puts on the clipboard for the element: a text, rectangle, image
// or annotation item, with an image's asset when the document has it; none
// for any other id.
[[nodiscard]] std::optional<ChartItemPasteboardPayload> payloadForCopy(const chart::Chart& chart, std::string_view id,
    const std::function<std::optional<DocumentAsset>(const std::string&)>& assetWithId);

} // namespace vorn
