/*
 * Keeps an absolute file path and converts it to and from file: URL text. fromString strips the
 * scheme, query, fragment and host, then percent-decodes the rest; toString encodes the path byte
 * by byte. Constructor and parser share one path test, so a FileUrl starts out with a path that
 * begins with "/" and has no NUL.
 */
#include "VornCore/Sources/FileUrl.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Foundation/HexDigit.h"

#include <stdexcept>

namespace vorn {

namespace {

// Bytes written as they are: letters, digits, the unreserved marks, the
// sub-delimiters and ":", "@" and "/"; everything else is percent-encoded.
bool isSafeUrlByte(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // '%', '?' and '#' are absent and so get encoded; written as they are, fromString would read
    // them as an escape or cut the path there.
    return c != 0 && std::string_view("-._~!$&'()*+,;=:@/").find(char(c)) != std::string_view::npos;
}

// Lowercases text alone, so prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

std::optional<std::string> percentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow: in "%4" i + 2 is 2, equal to the size, and the text is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigitValue(text[i + 1]);
        const int low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // For "%2F" this is 2 * 16 + 15 = 47, a slash.
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

bool isAcceptablePath(std::string_view path)
{
    return !path.empty() && path.front() == '/' && path.find('\0') == std::string_view::npos;
}

} // namespace

FileUrl::FileUrl(std::string absolutePath)
    : m_path(std::move(absolutePath))
{
    if (!isAcceptablePath(m_path))
        throw std::invalid_argument("A file URL needs an absolute path without NUL bytes.");
}

std::optional<FileUrl> FileUrl::fromString(std::string_view text)
{
    if (!startsWithIgnoringCase(text, "file:"))
        return std::nullopt;
    std::string_view rest = text.substr(5);
    // Cut before decoding, so that an encoded %3F or %23 stays part of the path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        // The size test is needed because the prefix test alone would accept "localhosts".
        if (!host.empty() && !(host.size() == 9 && startsWithIgnoringCase(host, "localhost")))
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    std::optional<std::string> path = percentDecoded(rest);
    // Tested after decoding, since "%00" becomes a NUL byte only then.
    if (!path || !isAcceptablePath(*path))
        return std::nullopt;
    return FileUrl(std::move(*path));
}

std::string FileUrl::toString() const
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "file://";
    out.reserve(out.size() + m_path.size());
    for (const char c : m_path) {
        // A plain char may be signed, and bytes above 0x7F would then give a negative index into
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        if (isSafeUrlByte(byte)) {
            out += c;
        } else {
            out += '%';
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
    }
    return out;
}

// "/a//b/" gives "/", "a" and "b": empty parts are skipped, and the leading "/" means the list is
// never empty, which lastPathComponent relies on.
std::vector<std::string> FileUrl::pathComponents() const
{
    std::vector<std::string> out { "/" };
    size_t start = 0;
    while (start < m_path.size()) {
        size_t slash = m_path.find('/', start);
        if (slash == std::string::npos)
            slash = m_path.size();
        if (slash > start)
            out.push_back(m_path.substr(start, slash - start));
        start = slash + 1;
    }
    return out;
}

std::string FileUrl::lastPathComponent() const { return pathComponents().back(); }

Json toJson(const FileUrl& url) { return url.toString(); }

FileUrl fileUrlFromJson(const Json& value, std::string_view what)
{
    const std::string text = json::asString(value, what);
    if (auto url = FileUrl::fromString(text))
        return std::move(*url);
    throw DecodingError(
        DecodingError::Kind::dataCorrupted, "Invalid file URL for " + std::string(what) + ": \"" + text + "\".");
}

} // namespace vorn
