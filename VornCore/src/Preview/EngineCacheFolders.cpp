#include "VornCore/Preview/EngineCacheFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace vorn {

namespace {

constexpr const char* applicationFolder = "com.vorntrevani.macos";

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
        ::mkdir(it->c_str(), 0700); // failures are ignored: the engine copes with a missing folder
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

EngineCacheFolders EngineCacheFolders::inside(const std::string& cacheHome)
{
    const std::filesystem::path base = std::filesystem::path(cacheHome) / applicationFolder;
    EngineCacheFolders folders{(base / "PrefetchCache").string(), (base / "Checkpoints").string()};
    createPrivateFolders(folders.checkpoints);
    createPrivateFolders(folders.prefetchCache);
    return folders;
}

EngineCacheFolders EngineCacheFolders::locate()
{
    if (const auto home = userCacheHome())
        return inside(*home);
    // No cache folder: a fresh private folder rather than a predictable shared one.
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error)
        temporary = "/tmp";
    std::string pattern = (temporary / "Vorn-Trevani-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        return inside(pattern);
    // Not even that: no folders, and the engine keeps nothing on disk.
    return EngineCacheFolders{};
}

} // namespace vorn
