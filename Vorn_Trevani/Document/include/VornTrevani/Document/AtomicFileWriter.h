#pragma once
// Replaces a file's content atomically: the bytes go to a new temporary file
// in the same folder, are flushed to disk, and the temporary file then takes
// the old one's place by rename; the folder is flushed last so the rename
// itself survives a power loss. A writer killed at any instant leaves either
// the old file or the new one, never a mix. The file's permissions are kept.
// A target that is not a regular file (a FIFO, a device) is refused before
// anything is written: the rename would put a regular file in its place
// (SaveTarget.h).
//
// Any thread; callers serialise writes to one path.

#include <QByteArray>
#include <QString>

namespace vorn {

// False, with the reason in `error`, when the file could not be replaced; the
// file at `path` is then unchanged.
bool writeFileAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

} // namespace vorn
