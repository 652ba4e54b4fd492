/*
 * Turns an asset into its JSON record and back, and computes the digest used as its id. The bytes
 * travel as Base64 because a JSON string can't hold arbitrary binary data. Reading takes the id as
 * written, without comparing it with the digest.
 */
#include "VornTrevani/Assets/DocumentAsset.h"

#include "VornCore/Foundation/Json.h"
#include <QCryptographicHash>

namespace vorn {

Json DocumentAsset::toJson() const
{
    Json out = Json::object();
    out["id"] = id;
    out["data"] = data.toBase64().toStdString();
    out["mimeType"] = mimeType;
    out["pixelWidth"] = pixelWidth;
    out["pixelHeight"] = pixelHeight;
    return out;
}

DocumentAsset DocumentAsset::fromJson(const Json& value)
{
    json::requireObject(value, "an asset");
    DocumentAsset asset;
    asset.id = json::string(value, "id");
    const std::string base64 = json::string(value, "data");
    // Without the abort option Qt skips invalid characters and returns other bytes than were
    // stored.
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(base64), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw DecodingError(DecodingError::Kind::dataCorrupted, "The asset data is not valid Base64-encoded data.");
    asset.data = std::move(*decoded);
    asset.mimeType = json::string(value, "mimeType");
    asset.pixelWidth = json::int64(value, "pixelWidth");
    asset.pixelHeight = json::int64(value, "pixelHeight");
    return asset;
}

std::string DocumentAsset::sha256Hex(const QByteArray& bytes)
{
    // The 32-byte digest becomes 64 characters; toHex() writes lower case.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

} // namespace vorn
