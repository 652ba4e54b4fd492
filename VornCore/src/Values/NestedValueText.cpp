/*
 * Decides whether a text may stand bare inside a list, map or struct, and quotes it when it may
 * not. An element passes through needsQuotes first, while a field name is quoted unconditionally;
 * both share one escaping routine.
 */
#include "NestedValueText.h"

namespace vorn::detail {

namespace {

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isDelimiter(char c)
{
    switch (c) {
    case '"':
    case '\'':
    case '(':
    case ')':
    case ',':
    case ':':
    case '=':
    case '[':
    case ']':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

bool needsQuotes(std::string_view text)
{
    // The empty test has to come first, as front() and back() of an empty view are undefined.
    if (text.empty() || isBlank(text.front()) || isBlank(text.back()))
        return true;
    if (text.size() == 4) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(text[0]) == 'n' && lower(text[1]) == 'u' && lower(text[2]) == 'l' && lower(text[3]) == 'l')
            return true;
    }
    // A backslash alone forces no quotes: a\b stays as it is.
    for (const char c : text) {
        if (isDelimiter(c))
            return true;
    }
    return false;
}

} // namespace

std::string quotedFieldName(std::string_view name)
{
    std::string out = "'";
    for (const char c : name) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

std::string nestedElementText(std::string_view text)
{
    return needsQuotes(text) ? quotedFieldName(text) : std::string(text);
}

} // namespace vorn::detail
