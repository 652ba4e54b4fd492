#pragma once
// Building the display locations of sources: runs of text with the
// separator symbol between the parts of a path. Adjacent runs of one style
// are merged so that the UI gets one run per visible piece.

#include "VornCore/Foundation/RichText.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn::detail {

// The separator between the parts of a location, an inline symbol.
inline constexpr std::string_view chevronSymbol = "chevron.compact.right";

inline void append(RichText& text, TextRun::Style style, std::string_view piece)
{
    if (piece.empty())
        return;
    if (!text.empty() && text.back().style == style && style != TextRun::Style::symbol)
        text.back().text += piece;
    else
        text.push_back({ style, std::string(piece) });
}

inline void appendPlain(RichText& text, std::string_view piece) { append(text, TextRun::Style::plain, piece); }
inline void appendBold(RichText& text, std::string_view piece) { append(text, TextRun::Style::bold, piece); }
inline void appendChevron(RichText& text) { text.push_back({ TextRun::Style::symbol, std::string(chevronSymbol) }); }

// "first " ❯ " second " ❯ " third": the parts with the separator between
// them, set off by one space on either side.
inline RichText breadcrumb(const std::vector<std::string_view>& parts)
{
    RichText text;
    bool first = true;
    for (const std::string_view part : parts) {
        if (!first) {
            appendPlain(text, " ");
            appendChevron(text);
            appendPlain(text, " ");
        }
        appendPlain(text, part);
        first = false;
    }
    return text;
}

// "Union between **first** and **second**": how a source that reads two
// frames describes itself, `word` naming the kind ("Union", "Join").
inline std::string betweenDescription(std::string_view word, std::string_view first, std::string_view second)
{
    return std::string(word) + " between **" + std::string(first) + "** and **" + std::string(second) + "**";
}

// The same text as runs: the frames' names bold, the rest plain.
inline RichText betweenLocation(std::string_view word, std::string_view first, std::string_view second)
{
    RichText text;
    appendPlain(text, std::string(word) + " between ");
    appendBold(text, first);
    appendPlain(text, " and ");
    appendBold(text, second);
    return text;
}

} // namespace vorn::detail
