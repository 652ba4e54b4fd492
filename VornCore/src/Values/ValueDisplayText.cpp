/*
 * Builds the short texts that show values in summaries. A string value is escaped and put in
 * single quotes, which sets a text 'NULL' apart from a missing value's bare NULL; other values use
 * their own text. The list functions join such texts up to a limit and say how many were left out.
 */
#include "VornCore/Values/ValueDisplayText.h"

#include "Support/Utf8.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdio>

namespace vorn {

namespace {

// Appends nothing when the scalar has no UTF-8 form, such as a surrogate.
void appendUtf8(std::string& out, UChar32 scalar)
{
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, scalar, error);
    if (!error)
        out.append(buffer, static_cast<size_t>(length));
}

// Picks out what a reader could not see or would take for a plain space: U+200B is a format
// character, U+00A0 is white space.
bool needsCodeEscape(UChar32 scalar)
{
    const auto category = static_cast<UCharCategory>(u_charType(scalar));
    if (category == U_CONTROL_CHAR || category == U_FORMAT_CHAR)
        return true;
    return scalar != 0x20 && u_isUWhiteSpace(scalar);
}

} // namespace

std::string summaryText(const AnyDatabaseValue& value)
{
    if (value.isString())
        return "'" + escapedForValueDisplay(value.toString()) + "'";
    return value.toString();
}

std::string summaryText(const OptionalDatabaseValue& value)
{
    return value ? summaryText(*value) : std::string("NULL");
}

std::string escapedForValueDisplay(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    detail::forEachScalar(text, [&](UChar32 scalar, size_t, size_t) {
        switch (scalar) {
        case '\t': out += "\\t"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\'': out += "\\'"; return;
        case '\\': out += "\\\\"; return;
        case '|': out += "\\u{7C}"; return;
        default: break;
        }
        if (needsCodeEscape(scalar)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(scalar));
            out += buffer;
        } else {
            appendUtf8(out, scalar);
        }
    });
    return out;
}

// With limit 2, five items read "a, b, … and 3 more (5 total)". A negative limit counts as 0.
std::string summaryList(int limit, const std::vector<std::string>& items)
{
    const size_t total = items.size();
    const size_t shown = limit < 0 ? 0 : std::min(total, static_cast<size_t>(limit));
    std::string out;
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0)
            out += ", ";
        out += items[i];
    }
    if (shown < total)
        out += ", \u2026 and " + std::to_string(total - shown) + " more (" + std::to_string(total) + " total)";
    return out;
}

std::string summaryValueList(int limit, const std::vector<OptionalDatabaseValue>& values)
{
    std::vector<std::string> texts;
    texts.reserve(values.size());
    // Values past the limit get a text too, since summaryList takes its total from the list's
    // length.
    for (const OptionalDatabaseValue& value : values)
        texts.push_back(summaryText(value));
    return summaryList(limit, texts);
}

} // namespace vorn
