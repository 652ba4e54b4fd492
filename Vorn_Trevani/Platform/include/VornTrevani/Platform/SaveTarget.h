#pragma once
// Whether a file may be replaced by a new one written beside it and renamed
// into place (QSaveFile, and every save built on it).
//
// The rename needs only the folder's permission and puts a regular file in
// the place of whatever stood there: a FIFO, a device node or a socket given
// as the target would become a regular file, and the commit would report
// success. Such a target is refused before anything is written, as the
// engine's exports refuse it. Nothing standing there (a new file) and a
// regular file are accepted; a link is followed to what it names, as
// QSaveFile follows it.
//
// Any thread; only looks (stat), never opens the target.

#include <QString>

#include <optional>

namespace vorn {

// Why `path` must not be replaced ("it is a folder", "it is not a regular
// file"), in the user's language; none when it may be.
[[nodiscard]] std::optional<QString> saveTargetRefusal(const QString& path);

} // namespace vorn
