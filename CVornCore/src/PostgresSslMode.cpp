#include "CVornCore/PostgresSslMode.h"

#include <array>
#include <utility>

namespace cvorn {
namespace {

constexpr std::array<std::pair<std::string_view, PostgresSslMode>, 6> modes = {{
    {"disable", PostgresSslMode::disable},
    {"allow", PostgresSslMode::allow},
    {"prefer", PostgresSslMode::prefer},
    {"require", PostgresSslMode::require},
    {"verify-ca", PostgresSslMode::verifyCa},
    {"verify-full", PostgresSslMode::verifyFull},
}};

// ASCII folding only: the names are ASCII, and wider Unicode folding would
// let look-alike letters (such as the Kelvin sign) name a mode.
bool equalsIgnoringAsciiCase(std::string_view text, std::string_view lowerName) noexcept
{
    if (text.size() != lowerName.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lowerName[i])
            return false;
    }
    return true;
}

} // namespace

std::optional<PostgresSslMode> postgresSslModeFromText(std::string_view text) noexcept
{
    for (const auto& [name, mode] : modes) {
        if (equalsIgnoringAsciiCase(text, name))
            return mode;
    }
    return std::nullopt;
}

std::string_view text(PostgresSslMode mode) noexcept
{
    for (const auto& [name, value] : modes) {
        if (value == mode)
            return name;
    }
    return {};
}

} // namespace cvorn
