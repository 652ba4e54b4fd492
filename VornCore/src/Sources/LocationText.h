#pragma once
// Building the display locations of sources: runs of text with the
// separator symbol between the parts of a path. Adjacent runs of one style
// are merged so that the UI gets one run per visible piece.

#include "VornCore/Foundation/RichText.h"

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

} // namespace vorn::detail
