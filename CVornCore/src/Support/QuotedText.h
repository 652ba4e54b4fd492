#pragma once
// DuckDB's quoting of names and string literals, without the checks the
// engine puts text from a frame through (Sql/SqlQuoting.h does those). Pure;
// private to the engine.

#include <string>
#include <string_view>

namespace cvorn {

// `text` between two `quote` characters, each `quote` inside it doubled:
// an identifier with '"', a string literal with '\''.
[[nodiscard]] inline std::string quotedText(std::string_view text, char quote)
{
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back(quote);
    for (const char c : text) {
        out.push_back(c);
        if (c == quote)
            out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

} // namespace cvorn
