#pragma once
// The names the file system shows for the segments of S3 keys.
//
// S3 allows keys a file system cannot show as they are: an empty segment
// ("a//b", "/x"), the segments "." and "..", a NUL byte, a segment longer
// than 255 bytes, a folder marker ("x/") that holds data, and an object
// beside a folder of the same name ("x" and "x/y"). Such segments get a name
// of their own, written with "%" and two upper-case hexadecimal digits as a
// URI's percent-encoding writes a byte; every other segment is shown as it
// is:
//
//   ""             -> "%"
//   "."  ".."      -> "%2E"  "%2E%2E"
//   NUL            -> "%00" (each)
//   "%" followed by two upper-case hex digits, or a segment that is just
//                  "%" -> that "%" written "%25" (so "%2E" shows as "%252E",
//                     "%" as "%25"; "50%" and "%zz" stay as they are)
//   over 255 bytes -> its first bytes (whole characters) + "%7E" + 16 hex
//                     digits of a SHA-256 digest of the whole segment
//   a folder's own marker that holds data -> "%2F" (shown inside the folder)
//   an object beside a folder of its name -> its name + "%2F" (the folder
//                     keeps the name: "x" and "x%2F")
//
// So no two segments of one folder share a name: the escape character is
// escaped itself, and the forms of their own ("%7E", a trailing "%2F") come
// from no other segment. A name a user gives (a new file, a rename) is read
// back the same way (segmentOfName); the names only the folder gives (a cut
// long name, a marker, an object beside its folder, a name whose escapes
// would read as another segment's) cannot be given, and the cache keeps every
// item's exact key, so a shown name always reaches its own key. Pure; any
// thread.

#include "VornFileProvider/S3Model.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::fp {

inline constexpr size_t maximumNameBytes = 255;

// Whether the file system can show `segment` as it stands.
[[nodiscard]] bool isPlainName(std::string_view segment);
// The name shown for one key segment.
[[nodiscard]] std::string displayName(std::string_view segment);
// The name shown for an object whose segment also names a folder beside it.
[[nodiscard]] std::string nameBesideFolder(std::string_view segment);
// The name of a folder's own marker object when it holds data.
[[nodiscard]] std::string markerFileName();
// The key segment a name given by a user stands for; none when the folder
// would show that segment under another name (the forms above that only the
// folder gives, or escapes written otherwise than it writes them).
[[nodiscard]] std::optional<std::string> segmentOfName(std::string_view name);

// Renames, in one folder's whole listing, each file whose name a folder of
// the listing has too (nameBesideFolder of its last key segment).
void nameFilesBesideFolders(std::vector<S3Object>& listing);

} // namespace vorn::fp
