#include "VornFileProvider/NameEscaping.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <unordered_set>

namespace vorn::fp {

namespace {

constexpr std::string_view cutMark = "%7E";
constexpr std::string_view besideFolderMark = "%2F";
// "%7E" and 16 hex digits.
constexpr size_t cutSuffixBytes = 3 + 16;

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// Whether a "%" at `at` would read as an escape.
bool readsAsEscape(std::string_view text, size_t at)
{
    return at + 2 < text.size() && isUpperHex(text[at + 1]) && isUpperHex(text[at + 2]);
}

// The first 64 bits of the segment's SHA-256 digest, in hex: cut names of two
// segments meet only if someone finds a collision of the digest.
std::string segmentDigest(std::string_view segment)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArrayView(segment.data(), qsizetype(segment.size())),
        QCryptographicHash::Sha256);
    return digest.left(8).toHex().toUpper().toStdString();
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

// The escaped form of a segment, cut to `limit` bytes when longer.
std::string escaped(std::string_view segment, size_t limit)
{
    if (segment.empty())
        return "%";
    if (segment == ".")
        return "%2E";
    if (segment == "..")
        return "%2E%2E";
    std::string name;
    name.reserve(segment.size());
    for (size_t i = 0; i < segment.size(); ++i) {
        const char c = segment[i];
        if (c == '\0')
            name += "%00";
        else if (c == '/')
            name += "%2F";
        else if (c == '%' && (segment.size() == 1 || readsAsEscape(segment, i)))
            name += "%25";
        else
            name.push_back(c);
    }
    if (name.size() > limit)
        name = std::string(wholeCharacters(name, limit - cutSuffixBytes)) + std::string(cutMark) + segmentDigest(segment);
    return name;
}

// Every "%" and two upper-case hex digits read as the byte; "%" alone as
// the empty segment.
std::string unescaped(std::string_view name)
{
    if (name == "%")
        return {};
    std::string segment;
    segment.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '%' && readsAsEscape(name, i)) {
            segment.push_back(char(hexValue(name[i + 1]) * 16 + hexValue(name[i + 2])));
            i += 2;
        } else {
            segment.push_back(name[i]);
        }
    }
    return segment;
}

std::string_view lastSegment(std::string_view key)
{
    if (!key.empty() && key.back() == '/')
        key.remove_suffix(1);
    const size_t slash = key.rfind('/');
    return slash == std::string_view::npos ? key : key.substr(slash + 1);
}

} // namespace

bool isPlainName(std::string_view segment)
{
    if (segment.empty() || segment == "." || segment == ".." || segment.size() > maximumNameBytes)
        return false;
    if (segment == "%")
        return false;
    for (size_t i = 0; i < segment.size(); ++i)
        if (segment[i] == '\0' || segment[i] == '/' || (segment[i] == '%' && readsAsEscape(segment, i)))
            return false;
    return true;
}

std::string displayName(std::string_view segment)
{
    if (isPlainName(segment))
        return std::string(segment);
    return escaped(segment, maximumNameBytes);
}

std::string nameBesideFolder(std::string_view segment)
{
    return escaped(segment, maximumNameBytes - besideFolderMark.size()) + std::string(besideFolderMark);
}

std::string markerFileName() { return "%2F"; }

std::optional<std::string> segmentOfName(std::string_view name)
{
    std::string segment = unescaped(name);
    if (segment.find('/') != std::string::npos || displayName(segment) != name)
        return std::nullopt;
    return segment;
}

void nameFilesBesideFolders(std::vector<S3Object>& listing)
{
    std::unordered_set<std::string> folderNames;
    for (const S3Object& object : listing)
        if (object.isFolder())
            folderNames.insert(object.name);
    if (folderNames.empty())
        return;
    for (S3Object& object : listing)
        if (!object.isFolder() && object.name != markerFileName() && folderNames.contains(object.name))
            object.name = nameBesideFolder(lastSegment(object.key));
}

} // namespace vorn::fp
