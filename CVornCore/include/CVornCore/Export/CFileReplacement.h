#pragma once
// A whole file written the way a local export lands: the folder is found by
// the file system and written in through its descriptor (a link in the
// path leads where the kernel says it does), the name is followed through
// symbolic links to the file they name (the links stay links; one another
// user planted in a shared sticky folder is refused), a destination that is
// not a regular file (a folder, a FIFO, a device) is refused when the write
// starts and again at the rename, and the bytes are written and flushed
// beside it before they take its place, keeping the replaced file's
// permissions. A failure leaves the old file as it was and nothing beside
// it.
//
// For writers that hold the whole file in memory (a chart's image); the
// frame export's engine lands its own output through the same code.
//
// Any thread; one call writes one file.

#include <string>
#include <string_view>

namespace cvorn {

// Throws EngineFailure (error.file.write_failed) naming `path` as given:
// "the disk is full" for a full disk or quota, "it is not a regular file",
// "it is a folder", a link that is not followed, a missing folder, or the
// system's words.
void replaceFileContents(const std::string& path, std::string_view bytes);

} // namespace cvorn
