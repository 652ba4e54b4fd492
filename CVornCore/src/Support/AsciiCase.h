#pragma once
// ASCII-only letter case (private to the engine): for SQL keywords, column
// names and option names, whose rules fold A-Z and nothing else. Wider
// Unicode folding would let look-alike letters (such as the Kelvin sign)
// match. Pure; safe on any thread.

#include <cstddef>
#include <string>
#include <string_view>

namespace cvorn::ascii {

constexpr char lower(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// `text` with A-Z folded to a-z.
inline std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = lower(c);
    return out;
}

// Whether `a` and `b` are equal once A-Z are folded to a-z.
constexpr bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace cvorn::ascii
