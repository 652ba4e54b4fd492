#pragma once
// The names the file system shows for the segments of S3 keys.
//
// S3 allows keys a file system cannot show as they are: an empty segment
// ("a//b", "/x"), the segments "." and "..", a NUL byte, a segment longer
// than 255 bytes, and a folder marker ("x/") that holds data. Such segments
// get a name of their own instead; every other segment is shown exactly as
// it is, so a name a user types (a new file, a rename) is the segment it
// becomes, and the two directions agree:
//
//   ""           -> "%"
//   "."  ".."    -> "%2E"  "%2E%2E"
//   NUL          -> "%00" (each)
//   over 255 bytes -> its first bytes (whole characters) + "~" + 8 hex digits
//                     of a hash of the whole segment
//   a folder's own marker that holds data -> "%2F" (shown inside the folder)
//
// The name is only what is shown: the cache keeps every item's exact key, so
// an escaped name always reaches its own key and never another. Pure; any
// thread.

#include <string>
#include <string_view>

namespace vorn::fp {

inline constexpr size_t maximumNameBytes = 255;

// Whether the file system can show `segment` as it stands.
[[nodiscard]] bool isPlainName(std::string_view segment);
// The name shown for one key segment.
[[nodiscard]] std::string displayName(std::string_view segment);
// The name of a folder's own marker object when it holds data.
[[nodiscard]] std::string markerFileName();

} // namespace vorn::fp
