/*
 * Derives a repeatable UUID from a base UUID and a key: both are joined with a hyphen, hashed with
 * SHA-256, and the first 16 of 32 bytes are kept.
 */
#include "VornTrevani/Document/DerivedUuid.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <array>
#include <cstdint>

namespace vorn {

Uuid derivedUuid(const Uuid& base, std::string_view key)
{
    QByteArray text = QByteArray::fromStdString(base.toString());
    text.append('-');
    text.append(key.data(), static_cast<qsizetype>(key.size()));
    const QByteArray digest = QCryptographicHash::hash(text, QCryptographicHash::Sha256);
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(digest[static_cast<qsizetype>(i)]);
    // Sets the version nibble to 4 and the variant bits to binary 10, so 0xFF becomes 0x4F here
    // and 0xBF in byte 8.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Uuid(bytes);
}

} // namespace vorn
