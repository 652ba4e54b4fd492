/*
 * Replaces the given secrets in a text with an ellipsis.
 */
#include "CVornCore/Connectors/SecretRedaction.h"

#include <algorithm>

namespace cvorn {

std::string withoutSecrets(std::string text, std::vector<std::string_view> secrets)
{
    // Longest first: replacing "abc" before "abcdef" would leave "def" readable.
    std::ranges::sort(secrets, [](std::string_view a, std::string_view b) { return a.size() > b.size(); });
    for (const std::string_view secret : secrets) {
        // An empty secret matches at every position, so the loop below would never end.
        if (secret.empty())
            continue;
        for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), "…");
    }
    return text;
}

} // namespace cvorn
