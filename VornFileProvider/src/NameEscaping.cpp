#include "VornFileProvider/NameEscaping.h"

#include <cstdint>
#include <cstdio>

namespace vorn::fp {

namespace {

// The hash that tells two long segments with the same beginning apart (FNV-1a).
uint32_t segmentHash(std::string_view text)
{
    uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return uint32_t(hash ^ (hash >> 32));
}

// The longest beginning of `text` of at most `limit` bytes that ends on a
// character boundary.
std::string_view wholeCharacters(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

} // namespace

bool isPlainName(std::string_view segment)
{
    return !segment.empty() && segment != "." && segment != ".." && segment.size() <= maximumNameBytes
        && segment.find('\0') == std::string_view::npos && segment.find('/') == std::string_view::npos;
}

std::string displayName(std::string_view segment)
{
    if (isPlainName(segment))
        return std::string(segment);
    if (segment.empty())
        return "%";
    if (segment == ".")
        return "%2E";
    if (segment == "..")
        return "%2E%2E";
    std::string name;
    name.reserve(segment.size());
    for (const char c : segment) {
        if (c == '\0')
            name += "%00";
        else if (c == '/')
            name += "%2F";
        else
            name.push_back(c);
    }
    if (name.size() > maximumNameBytes) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "~%08x", unsigned(segmentHash(segment)));
        name = std::string(wholeCharacters(name, maximumNameBytes - 9)) + suffix;
    }
    return name;
}

std::string markerFileName() { return "%2F"; }

} // namespace vorn::fp
