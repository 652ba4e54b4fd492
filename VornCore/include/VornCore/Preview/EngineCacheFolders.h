#pragma once
// Where the engine keeps its checkpoints and cached previews: the folders
// "Checkpoints" and "PrefetchCache" of "com.vorntrevani.macos" in the user's
// cache folder ($XDG_CACHE_HOME when it is an absolute path, else ~/.cache).
//
// Every folder this creates is private to the user (mode 0700): cached rows
// are the user's data. Without any cache folder (no usable $XDG_CACHE_HOME,
// no home), a new private folder is made with an unpredictable name in the
// temporary directory, never a fixed shared one (and when even that fails,
// no folders at all: both paths empty, and nothing is kept on disk). Failing to create a folder
// does not stop anything: the engine gets the paths all the same.

#include <optional>
#include <string>

namespace vorn {

struct EngineCacheFolders {
    std::string prefetchCache;
    std::string checkpoints;

    // Finds the folders and creates the missing ones.
    static EngineCacheFolders locate();
    // The two folders inside `cacheHome`, created (0700) when missing.
    static EngineCacheFolders inside(const std::string& cacheHome);
    // $XDG_CACHE_HOME when absolute, else the home folder's ".cache"; nothing
    // when neither can be found.
    static std::optional<std::string> userCacheHome();
};

} // namespace vorn
