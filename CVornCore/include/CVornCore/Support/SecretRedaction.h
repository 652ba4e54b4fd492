#pragma once
// The one way a text that may hold secrets is made fit to show, log or send:
// a service's own words (which may echo the key, token or password sent
// with the request), an account's failure, a message for the crash-reporting
// client. Pure; any thread.

#include <string>
#include <string_view>
#include <vector>

namespace cvorn {

// `text` (UTF-8) with
// - every occurrence of each non-empty secret in `secrets` replaced by "…"
//   (longer secrets first, so a secret that contains another goes whole);
// - the user and password of an address ("postgresql://ana:pw@host")
//   replaced by "<redacted>" ("postgresql://<redacted>@host");
// - the value of a credential-like setting (password, passwd, pwd, secret,
//   token, key, api key, access key, secret key, session token, in any case,
//   followed by "=" or ":") replaced by "<redacted>", a quoted value whole.
// Nothing else changes (paths, plain addresses and other settings stay).
[[nodiscard]] std::string redactSecrets(std::string text, std::vector<std::string_view> secrets = {});

} // namespace cvorn
