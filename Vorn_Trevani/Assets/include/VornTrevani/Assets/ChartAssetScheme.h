#pragma once
// What a document's assets need of the chart page's asset scheme, which
// serves pictures to the page: offering an asset under an owner's claim, and
// dropping all of an owner's claims (payloads no owner claims go away). The
// owner is the document's id. Either may be empty (no chart page); the
// application passes the scheme's own when it registers the asset store.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <QByteArray>
#include <QString>

#include <functional>

namespace vorn {

struct ChartAssetScheme {
    std::function<void(const QByteArray& data, const QString& mimeType, const QString& assetId, const Uuid& owner)>
        registerAsset;
    std::function<void(const Uuid& owner)> releaseClaims;
};

} // namespace vorn
