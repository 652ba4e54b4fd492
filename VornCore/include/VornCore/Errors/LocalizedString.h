#pragma once
// The core's texts looked up by key in the translations table (the table
// error codes use): advisory and profile-case titles, descriptions and
// actions.
//
// A key that takes arguments ends in its placeholders, as the key
// "advisory.warning.potential_nulls.plural.%@.%lld" does; the translation
// holds the same placeholders, in any order when numbered ("%2$lld",
// "%1$@"). "%lld" takes an integer argument, "%@" a text, "%%" writes "%".
// A key without a translation stands for itself with its placeholders
// filled. A placeholder without an argument of its kind is written as it
// stands. Safe on any thread.

#include "VornCore/Errors/ErrorTranslations.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

using LocalizedArgument = std::variant<int64_t, std::string>;

[[nodiscard]] std::string localizedString(std::string_view key, const std::vector<LocalizedArgument>& arguments = {},
    const ErrorTranslations& translations = ErrorTranslations::shared());

// `format` with its placeholders filled from `arguments` (as above).
[[nodiscard]] std::string formatLocalized(std::string_view format, const std::vector<LocalizedArgument>& arguments);

} // namespace vorn
