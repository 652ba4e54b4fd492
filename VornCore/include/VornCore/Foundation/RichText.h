#pragma once
// Styled text that the core hands to the UI (for example where a source's data
// lives). The core does not render; the UI turns runs into its own text.

#include <string>
#include <vector>

namespace vorn {

struct TextRun {
    enum class Style {
        plain,
        bold,
        symbol, // an inline icon; `text` is the symbol's name
    };
    Style style = Style::plain;
    std::string text;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

using RichText = std::vector<TextRun>;

// The runs' texts joined, with symbols shown as `symbolText`.
inline std::string plainText(const RichText& runs, const std::string& symbolText = "\u276F")
{
    std::string out;
    for (const auto& run : runs)
        out += run.style == TextRun::Style::symbol ? symbolText : run.text;
    return out;
}

} // namespace vorn
