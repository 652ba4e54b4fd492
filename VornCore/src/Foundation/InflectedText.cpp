/*
 * Resolves spans of the form ^[text](attributes) in a text, so that "^[3 file](inflect:true)"
 * becomes "3 files". inflectedText scans for the spans and copies everything between them
 * unchanged; a span that asks for agreement goes through agreeing, which finds the number and the
 * last word and has plural build the ending. Text that only resembles a span is kept as written.
 */
#include "VornCore/Foundation/InflectedText.h"

#include <cctype>

namespace vorn {

namespace {

// The cast matters because isalpha is undefined for negative values, which bytes of non-ASCII text
// have where char is signed.
bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The regular English plural of a noun, in the case of its last letter.
std::string plural(std::string_view noun)
{
    std::string lower;
    for (const char c : noun)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto endsWith = [&](std::string_view ending) { return lower.ends_with(ending); };
    // back() requires a noun of at least one letter; agreeing returns early when it found no word.
    const bool upper = std::isupper(static_cast<unsigned char>(noun.back())) != 0;
    const auto suffix = [upper](std::string_view text) {
        std::string out(text);
        if (upper)
            for (char& c : out)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return out;
    };
    if (endsWith("s") || endsWith("x") || endsWith("z") || endsWith("ch") || endsWith("sh"))
        return std::string(noun) + suffix("es");
    // A y after a consonant turns into ies, so city gives cities, but day gives days. The size
    // test keeps the look at the letter before the y inside the string.
    if (lower.size() >= 2 && lower.back() == 'y' && std::string_view("aeiou").find(lower[lower.size() - 2]) == std::string_view::npos)
        return std::string(noun.substr(0, noun.size() - 1)) + suffix("ies");
    return std::string(noun) + suffix("s");
}

// The span's text with its last word agreeing with the first number before
// it: singular for exactly 1, plural for any other count (0 included).
std::string agreeing(std::string_view text)
{
    size_t numberStart = 0;
    while (numberStart < text.size() && !isDigit(text[numberStart]))
        ++numberStart;
    if (numberStart == text.size())
        return std::string(text);
    size_t numberEnd = numberStart;
    // Dots belong to the number, so 1.5 is not cut down to 1. The comparison below is on text,
    // which makes "1.0" count as plural.
    while (numberEnd < text.size() && (isDigit(text[numberEnd]) || text[numberEnd] == '.'))
        ++numberEnd;
    const std::string_view number = text.substr(numberStart, numberEnd - numberStart);

    // The word is searched from the end, skipping trailing punctuation: in "3 file!" the word is
    // "file" and the "!" is put back after the plural. Both loops stop at the number, so a word in
    // front of it is left alone.
    size_t wordEnd = text.size();
    while (wordEnd > numberEnd && !isLetter(text[wordEnd - 1]))
        --wordEnd;
    size_t wordStart = wordEnd;
    while (wordStart > numberEnd && isLetter(text[wordStart - 1]))
        --wordStart;
    if (number == "1" || wordStart == wordEnd)
        return std::string(text);
    return std::string(text.substr(0, wordStart)) + plural(text.substr(wordStart, wordEnd - wordStart))
        + std::string(text.substr(wordEnd));
}

// Whether the span's attributes, "name:value" entries separated by commas,
// ask for agreement.
bool asksForAgreement(std::string_view attributes)
{
    size_t start = 0;
    while (start <= attributes.size()) {
        size_t end = attributes.find(',', start);
        if (end == std::string_view::npos)
            end = attributes.size();
        std::string_view entry = attributes.substr(start, end - start);
        while (!entry.empty() && entry.front() == ' ')
            entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ')
            entry.remove_suffix(1);
        if (entry == "inflect:true")
            return true;
        // When the last entry ends at the end of the text, start becomes size + 1 and the loop
        // stops; a start equal to the size still reads one empty entry.
        start = end + 1;
    }
    return false;
}

} // namespace

std::string inflectedText(std::string_view markdown)
{
    std::string out;
    out.reserve(markdown.size());
    size_t position = 0;
    while (position < markdown.size()) {
        const size_t open = markdown.find("^[", position);
        if (open == std::string_view::npos)
            break;
        out.append(markdown.substr(position, open - position));
        const size_t close = markdown.find(']', open + 2);
        // The closing parenthesis is looked for only if a bracket was found, since close + 1 would
        // otherwise wrap to 0. If the bracket is the last character the search finds nothing, so
        // the test below never indexes past the end.
        const size_t attributesEnd = close == std::string_view::npos ? close : markdown.find(')', close + 1);
        if (attributesEnd == std::string_view::npos || markdown[close + 1] != '(') {
            // Not a span: the characters stand for themselves.
            out.append("^[");
            // Scanning goes on right behind the marker, not behind the bracket, so a real span
            // that starts later in the same stretch is still found.
            position = open + 2;
            continue;
        }
        // In "^[3 file](inflect:true)" open is 0, close is 8 and attributesEnd is 22, giving 6
        // characters of text from index 2 and 12 of attributes from index 10.
        const std::string_view text = markdown.substr(open + 2, close - open - 2);
        const std::string_view attributes = markdown.substr(close + 2, attributesEnd - close - 2);
        // A span that does not ask for agreement loses its markup but keeps its text.
        out += asksForAgreement(attributes) ? agreeing(text) : std::string(text);
        position = attributesEnd + 1;
    }
    if (position < markdown.size())
        out.append(markdown.substr(position));
    return out;
}

} // namespace vorn
