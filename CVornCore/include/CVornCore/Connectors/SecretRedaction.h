#pragma once
// The one way a service's own words are quoted without the secrets they may
// echo (a key, a token, a password sent with the request): every occurrence
// of each secret becomes "…". Used by the connectors for the services' error
// messages and by the application for the errors it shows of an account.
// Pure; any thread.

#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

// `text` with every occurrence of each non-empty secret replaced by "…"
// (longer secrets first, so a secret that contains another goes whole).
[[nodiscard]] std::string withoutSecrets(std::string text, std::vector<std::string_view> secrets);

} // namespace cvorn
