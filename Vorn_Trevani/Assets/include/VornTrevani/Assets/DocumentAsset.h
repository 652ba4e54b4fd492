#pragma once
// One picture that charts of a project can show, stored once per document.
// The id is the lower-case hexadecimal SHA-256 of the bytes, so the same
// picture inserted twice is stored once.
//
// Stored record: {"id", "data" (Base64), "mimeType", "pixelWidth",
// "pixelHeight"}, all required.

#include <VornCore/Foundation/JsonFwd.h>

#include <QByteArray>

#include <cstdint>
#include <string>

namespace vorn {

struct DocumentAsset {
    std::string id;       // 64 lower-case hexadecimal characters
    QByteArray data;      // the picture file exactly as stored
    std::string mimeType; // e.g. "image/svg+xml", "image/png"
    int64_t pixelWidth = 0;  // as displayed (after orientation); 0 when unknown
    int64_t pixelHeight = 0;

    friend bool operator==(const DocumentAsset&, const DocumentAsset&) = default;

    [[nodiscard]] Json toJson() const;
    // Throws DecodingError for a missing or ill-typed member or bad Base64.
    static DocumentAsset fromJson(const Json& value);

    // Lower-case hexadecimal SHA-256 of the bytes.
    static std::string sha256Hex(const QByteArray& bytes);
};

} // namespace vorn
