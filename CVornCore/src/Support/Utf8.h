#pragma once
// Well-formed UTF-8, checked and repaired: text from outside (a file being
// read, a remote server's strings) before it is stored as a DuckDB VARCHAR,
// which must hold valid UTF-8. Pure; safe on any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace cvorn::utf8 {

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
[[nodiscard]] bool isValid(std::string_view bytes) noexcept;
// The byte offset where the first ill-formed sequence starts; nothing for
// well-formed text.
[[nodiscard]] std::optional<size_t> firstInvalid(std::string_view bytes) noexcept;

// `bytes` with every ill-formed sequence (each maximal subpart) replaced by
// U+FFFD; valid text comes back unchanged.
[[nodiscard]] std::string repaired(std::string_view bytes);

} // namespace cvorn::utf8
