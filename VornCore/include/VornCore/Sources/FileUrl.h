#pragma once
// A file on the local disk, named by its absolute path and written as an
// absolute "file://" URL ("file:///home/ann/My%20Data.csv").
//
// A value type. The path is kept as the file system's bytes (normally UTF-8);
// only the URL text percent-encodes it.

#include "VornCore/Foundation/JsonFwd.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class FileUrl {
public:
    // `absolutePath` must begin with "/" and hold no NUL byte; otherwise
    // throws std::invalid_argument.
    explicit FileUrl(std::string absolutePath);

    // Reads "file:///path", "file://localhost/path" or "file:/path" (scheme
    // and host in any letter case), decoding percent-escapes; a query or
    // fragment is not part of the path. Nothing for any other URL, a bad
    // escape, a relative or empty path, or a NUL byte in the path.
    static std::optional<FileUrl> fromString(std::string_view text);

    // The decoded path, e.g. "/home/ann/My Data.csv".
    [[nodiscard]] const std::string& path() const noexcept { return m_path; }
    // The absolute URL text; bytes outside the URL's safe set are percent-encoded.
    [[nodiscard]] std::string toString() const;
    // "/" followed by the path's non-empty segments: {"/", "home", "ann", "My Data.csv"}.
    [[nodiscard]] std::vector<std::string> pathComponents() const;
    // The last of pathComponents() ("/" for the root).
    [[nodiscard]] std::string lastPathComponent() const;

    friend bool operator==(const FileUrl&, const FileUrl&) = default;

private:
    std::string m_path;
};

// JSON form: the URL text. Reading fails with dataCorrupted on anything that
// is not a file URL.
Json toJson(const FileUrl& url);
FileUrl fileUrlFromJson(const Json& value, std::string_view what = "file URL");

} // namespace vorn
