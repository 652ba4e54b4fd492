#pragma once
// SHA-256 and HMAC-SHA-256 over OpenSSL, and the hexadecimal form request
// signatures are written in (private to the connectors). Pure; any thread.

#include <string>
#include <string_view>

namespace cvorn::crypto {

// The 32 raw bytes of the digest.
[[nodiscard]] std::string sha256(std::string_view data);
// The 16 raw bytes of MD5 (S3's Content-MD5 of a batch delete; not a security use).
[[nodiscard]] std::string md5(std::string_view data);
[[nodiscard]] std::string hmacSha256(std::string_view key, std::string_view data);
// Lower-case hexadecimal digits of `bytes`.
[[nodiscard]] std::string hex(std::string_view bytes);
[[nodiscard]] inline std::string sha256Hex(std::string_view data) { return hex(sha256(data)); }

} // namespace cvorn::crypto
