#pragma once
// Which text encoding a file uses, from its first bytes (private to the
// engine): a byte order mark names it; else zero bytes in every other place
// mean UTF-16 without a mark; else well-formed UTF-8 is UTF-8; else bytes
// 0x80 to 0x9F (control characters in Latin-1, letters and signs in
// Windows-1252) mean Windows-1252, and Latin-1 otherwise.

#include <string>
#include <string_view>

namespace cvorn {

inline constexpr size_t encodingSampleBytes = size_t(16) << 20;

// "utf-8", "utf-16" (with its mark), "utf-16le", "utf-16be", "windows-1252"
// or "latin-1", as CSV options name them.
[[nodiscard]] std::string detectEncoding(std::string_view sample);

} // namespace cvorn
