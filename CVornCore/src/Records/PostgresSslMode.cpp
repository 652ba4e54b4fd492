/*
 * One table holds the sslmode spellings and serves both directions, so parsing and printing cannot
 * drift apart.
 */
#include "CVornCore/Records/PostgresSslMode.h"

#include "Support/AsciiCase.h"

#include <array>
#include <utility>

namespace cvorn {
namespace {

// The array length is part of the type, so a new mode needs both a row and a larger count.
constexpr std::array<std::pair<std::string_view, PostgresSslMode>, 6> modes = {{
    {"disable", PostgresSslMode::disable},
    {"allow", PostgresSslMode::allow},
    {"prefer", PostgresSslMode::prefer},
    {"require", PostgresSslMode::require},
    {"verify-ca", PostgresSslMode::verifyCa},
    {"verify-full", PostgresSslMode::verifyFull},
}};

} // namespace

std::optional<PostgresSslMode> postgresSslModeFromText(std::string_view text) noexcept
{
    for (const auto& [name, mode] : modes) {
        if (ascii::equalIgnoringCase(text, name))
            return mode;
    }
    return std::nullopt;
}

// Empty text means nothing was chosen and gives prefer, while text that matches no row gives
// unknown instead of a default.
PostgresSslMode postgresSslModeForConnection(std::string_view text) noexcept
{
    if (text.empty())
        return PostgresSslMode::prefer;
    return postgresSslModeFromText(text).value_or(PostgresSslMode::unknown);
}

std::string_view text(PostgresSslMode mode) noexcept
{
    for (const auto& [name, value] : modes) {
        if (value == mode)
            return name;
    }
    // Reached for unknown, which has no row.
    return {};
}

} // namespace cvorn
