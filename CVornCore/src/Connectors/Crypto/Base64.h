#pragma once
// Base64 (RFC 4648): the standard alphabet with padding, and the URL-safe
// alphabet without padding that JSON Web Tokens use (private to the
// connectors). Pure; any thread.

#include <optional>
#include <string>
#include <string_view>

namespace cvorn::base64 {

[[nodiscard]] std::string encode(std::string_view bytes);
[[nodiscard]] std::string encodeUrl(std::string_view bytes);
// The bytes of standard Base64 text (padding optional, no white space);
// nothing when the text is not Base64.
[[nodiscard]] std::optional<std::string> decode(std::string_view text);

} // namespace cvorn::base64
