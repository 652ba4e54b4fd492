#include "VornCore/Preview/EngineCacheFolders.h"

#include <CVornCore/Support/OwnedDescriptor.h>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace vorn {

namespace {

constexpr const char* applicationFolder = "vorn-trevani";
// The folder's name in earlier builds, moved or removed once.
constexpr const char* legacyApplicationFolder = "com.vorntrevani.macos";
// Deeper trees than this are not ours: their removal stops there.
constexpr int removalDepthLimit = 64;

// Creates `path` and its missing parents, each new one with mode 0700.
void createPrivateFolders(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (std::filesystem::path at = path; !at.empty() && !std::filesystem::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        ::mkdir(it->c_str(), 0700); // failures are ignored: the checks below or the engine cope
}

// Why `path` may not serve as a folder of ours, or nothing when it may.
std::optional<std::string> refusalOfOurs(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return std::string("it cannot be examined: ") + std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return std::string("it is a link");
    if (!S_ISDIR(info.st_mode))
        return std::string("it is not a folder");
    if (info.st_uid != ::geteuid())
        return "it belongs to user " + std::to_string(info.st_uid);
    if ((info.st_mode & 077) != 0)
        return "others may use it (mode " + std::to_string((info.st_mode >> 6) & 7) + std::to_string((info.st_mode >> 3) & 7)
            + std::to_string(info.st_mode & 7) + ")";
    return std::nullopt;
}

// Why our folder may not live in `home`, or nothing when it may: others must
// not be able to rename it away (a sticky folder, as /tmp is, stops them).
std::optional<std::string> refusalOfHome(const std::string& home)
{
    struct stat info {};
    if (::stat(home.c_str(), &info) != 0)
        return std::string("it cannot be examined: ") + std::strerror(errno);
    const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (othersWrite && (info.st_mode & S_ISVTX) == 0)
        return std::string("others may rename what it holds");
    return std::nullopt;
}

// Removes the entry `name` of the folder open as `parent`, and all it holds
// when it is a folder, by descriptors relative to that folder: a link is
// removed itself and never followed, and an entry swapped for a link while
// this runs is not followed either. False when something stayed.
bool removeEntry(int parent, const char* name, int depth)
{
    if (::unlinkat(parent, name, 0) == 0)
        return true;
    if (errno != EISDIR && errno != EPERM)
        return errno == ENOENT;
    if (depth >= removalDepthLimit)
        return false;
    cvorn::OwnedDescriptor folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen())
        return false;
    DIR* listing = ::fdopendir(folder.get());
    if (!listing)
        return false;
    (void)folder.release(); // the listing's to close now
    bool removed = true;
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        removed = removeEntry(::dirfd(listing), entry->d_name, depth + 1) && removed;
    }
    ::closedir(listing); // closes `folder`
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && removed;
}

// The folders inside `cacheHome`, or the refusal of the first one that may not serve.
std::optional<EngineCacheFolders> checkedFolders(const std::string& cacheHome, std::string& refusal)
{
    const std::filesystem::path base = std::filesystem::path(cacheHome) / applicationFolder;
    EngineCacheFolders folders{(base / "PrefetchCache").string(), (base / "Checkpoints").string()};
    createPrivateFolders(folders.checkpoints);
    createPrivateFolders(folders.prefetchCache);
    if (const auto why = refusalOfHome(cacheHome)) {
        refusal = "the cache folder \"" + cacheHome + "\" is not used: " + *why;
        return std::nullopt;
    }
    for (const std::string& path : {base.string(), folders.checkpoints, folders.prefetchCache}) {
        if (const auto why = refusalOfOurs(path)) {
            refusal = "the cache folder \"" + path + "\" is not used: " + *why;
            return std::nullopt;
        }
    }
    return folders;
}

// The folders inside a new private folder of the temporary directory (never
// a predictable shared one), or none at all.
EngineCacheFolders privateFolders(const EngineCacheFolders::Log& log)
{
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        temporary = "/tmp";
    std::string pattern = (temporary / "Vorn-Trevani-XXXXXX").string();
    std::string refusal;
    if (::mkdtemp(pattern.data())) {
        if (auto folders = checkedFolders(pattern, refusal))
            return *folders;
    } else {
        refusal = "no private folder can be made in \"" + temporary.string() + "\": " + std::strerror(errno);
    }
    tell(log, refusal + "; nothing is cached on disk");
    return EngineCacheFolders{};
}

} // namespace

std::optional<std::string> EngineCacheFolders::userCacheHome()
{
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg);
    const char* home = std::getenv("HOME");
    std::string homeFolder = home && home[0] == '/' ? home : "";
    if (homeFolder.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
            homeFolder = entry->pw_dir;
    }
    if (homeFolder.empty())
        return std::nullopt;
    return (std::filesystem::path(homeFolder) / ".cache").string();
}

EngineCacheFolders EngineCacheFolders::inside(const std::string& cacheHome, const Log& log)
{
    std::string refusal;
    if (auto folders = checkedFolders(cacheHome, refusal))
        return *folders;
    tell(log, refusal + "; a new private folder serves instead");
    return privateFolders(log);
}

void EngineCacheFolders::migrateLegacyFolder(const std::string& cacheHome, const Log& log)
{
    const std::string old = (std::filesystem::path(cacheHome) / legacyApplicationFolder).string();
    struct stat info {};
    if (::lstat(old.c_str(), &info) != 0 || refusalOfHome(cacheHome))
        return;
    if (!S_ISLNK(info.st_mode) && (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())) {
        tell(log, "the old cache folder \"" + old + "\" is left alone: it is not a folder of ours");
        return;
    }
    // Only a private folder of ours may become the new one: the checks of
    // the new folder would refuse any other.
    const bool movable = S_ISDIR(info.st_mode) && (info.st_mode & 077) == 0;
    const std::string moved = (std::filesystem::path(cacheHome) / applicationFolder).string();
    struct stat taken {};
    if (movable && ::lstat(moved.c_str(), &taken) != 0 && errno == ENOENT && ::rename(old.c_str(), moved.c_str()) == 0)
        return;
    const cvorn::OwnedDescriptor home(::open(cacheHome.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool removed = home.isOpen() && removeEntry(home.get(), legacyApplicationFolder, 0);
    if (!removed)
        tell(log, "the old cache folder \"" + old + "\" could not be removed entirely");
}

EngineCacheFolders EngineCacheFolders::locate(const Log& log)
{
    if (const auto home = userCacheHome()) {
        migrateLegacyFolder(*home, log);
        return inside(*home, log);
    }
    return privateFolders(log);
}

} // namespace vorn
