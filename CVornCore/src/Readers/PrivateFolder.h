#pragma once
// A folder only this user can enter (mkdtemp), removed with its content when
// the owner goes (private to the engine). Conversions and exports write into
// one next to their target, so the finished file is renamed into place within
// one file system.
//
// A process that is killed leaves its folders behind. To tell those from the
// folders of running work (of this process or another), every PrivateFolder
// holds a lock file inside, locked (flock) for as long as the object lives;
// the kernel drops the lock when the process ends however it ends. A folder
// is "abandoned" only when all of these hold: its name is exactly the prefix
// and the six letters or digits mkdtemp adds, it is a directory of this
// user (not a link), it holds the lock file, and nobody holds the lock. Only
// such folders are ever removed: a user's folder never matches by accident.

#include "CVornCore/Support/OwnedDescriptor.h"

#include <cstddef>
#include <string>

namespace cvorn {

class PrivateFolder {
public:
    // Makes "<parent>/<prefix>XXXXXX" and locks it; throws EngineFailure
    // (error.file.write_failed) when it cannot.
    PrivateFolder(const std::string& parent, const std::string& prefix);
    // The same at `preferred` (a path of that pattern, made again for a
    // database that may write there) when nothing stands there, else at a
    // new name.
    PrivateFolder(const std::string& parent, const std::string& prefix, const std::string& preferred);
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    [[nodiscard]] const std::string& path() const noexcept { return m_path; }

    // Makes such a folder and hands it over: nothing removes it, nothing
    // locks it (it is never taken for abandoned).
    [[nodiscard]] static std::string makeUnder(const std::string& parent, const std::string& prefix);

    // Removes the abandoned folders of `prefix` directly inside `parent`;
    // returns how many. Never throws: what cannot be read or removed stays.
    static size_t removeAbandoned(const std::string& parent, const std::string& prefix);
    // Removes the folder at `path` when it is an abandoned folder of
    // `prefix`; true when it was removed.
    static bool removeIfAbandoned(const std::string& path, const std::string& prefix);
    // Whether `name` is the name of a folder of `prefix` (the prefix and six
    // letters or digits).
    [[nodiscard]] static bool isNameOf(const std::string& name, const std::string& prefix) noexcept;

private:
    std::string m_path;
    OwnedDescriptor m_lock;
};

} // namespace cvorn
