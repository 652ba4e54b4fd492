#pragma once
// Where the engine keeps its checkpoints and cached previews: the folders
// "Checkpoints" and "PrefetchCache" of "vorn-trevani" in the user's cache
// folder ($XDG_CACHE_HOME when it is an absolute path, else ~/.cache).
//
// Earlier builds kept them in "com.vorntrevani.macos" there. locate() moves
// that folder to the new name once, when the new one does not exist yet (a
// private folder of ours only), and otherwise removes it; what it holds is
// only a cache. Neither ever follows a link: a link by the old name is
// removed itself, and nothing is removed outside the old folder.
//
// Cached rows are the user's data, so every folder the engine uses is
// private: a directory (not a link), owned by this user, closed to group and
// others (mode 0700), in a cache folder where no one else can rename it away
// (not writable by others, or sticky as /tmp is). Missing folders are created
// so. A folder found otherwise (another user may have made it first, open to
// all, to read the rows kept there or to swap in others) is never used: one
// log line says why, and a new private folder with an unpredictable name in
// the temporary directory serves instead, as it does when there is no cache
// folder (no usable $XDG_CACHE_HOME, no home). When even that fails, there
// are no folders at all: both paths empty, and nothing is kept on disk.
// Failing to create a folder does not stop anything.

#include "VornCore/Foundation/LogLine.h"

#include <optional>
#include <string>

namespace vorn {

struct EngineCacheFolders {
    std::string prefetchCache;
    std::string checkpoints;

    // Receives one line for each folder refused; without one, the lines go
    // to standard error.
    using Log = LogLine;

    // Finds the folders and creates the missing ones.
    static EngineCacheFolders locate(const Log& log = {});
    // The two folders inside `cacheHome`, created (0700) when missing.
    static EngineCacheFolders inside(const std::string& cacheHome, const Log& log = {});
    // $XDG_CACHE_HOME when absolute, else the home folder's ".cache"; nothing
    // when neither can be found.
    static std::optional<std::string> userCacheHome();
    // Moves (or removes) the earlier builds' folder in `cacheHome`, as above.
    // Nothing happens without one, or when `cacheHome` itself is not one the
    // folders may live in; an old folder of another user is left alone.
    static void migrateLegacyFolder(const std::string& cacheHome, const Log& log = {});
};

} // namespace vorn
