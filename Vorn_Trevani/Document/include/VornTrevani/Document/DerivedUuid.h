#pragma once
// Identities that follow from another identity and a fixed word, such as the
// tabs of a frame's pages, whose ids derive from the frame's with the page's
// key (each page's registration names its key). Pure and deterministic on every
// machine: the first 16 bytes of SHA-256 over the UTF-8 text
// "<UPPER-CASE UUID>-<key>", with the version nibble set to 4 and the RFC 4122
// variant bits set. Not a name-based (version 3 or 5) UUID.

#include <VornCore/Foundation/Uuid.h>

#include <string_view>

namespace vorn {

// The key is used unchanged (letter case matters).
[[nodiscard]] Uuid derivedUuid(const Uuid& base, std::string_view key);

} // namespace vorn
