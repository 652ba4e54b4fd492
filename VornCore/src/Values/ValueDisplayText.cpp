#include "VornCore/Values/ValueDisplayText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdio>

namespace vorn {

namespace {

void appendUtf8(std::string& out, UChar32 scalar)
{
    char buffer[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(buffer, length, U8_MAX_LENGTH, scalar, error);
    if (!error)
        out.append(buffer, static_cast<size_t>(length));
}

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
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t index = 0;
    while (index < length) {
        UChar32 scalar = 0;
        U8_NEXT(bytes, index, length, scalar);
        if (scalar < 0)
            scalar = 0xFFFD;
        switch (scalar) {
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\'': out += "\\'"; continue;
        case '\\': out += "\\\\"; continue;
        case '|': out += "\\u{7C}"; continue;
        default: break;
        }
        if (needsCodeEscape(scalar)) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\u{%X}", static_cast<unsigned>(scalar));
            out += buffer;
        } else {
            appendUtf8(out, scalar);
        }
    }
    return out;
}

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

} // namespace vorn
