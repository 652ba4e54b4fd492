/*
 * Makes, locks, recognises and sweeps the temporary folders. The constructor makes the folder
 * first and then takes the lock inside it; the destructor undoes this in the reverse sense,
 * content first and lock last. The sweep filters by name, then by file type and user, and finally
 * tries the same lock: getting it is the proof that no owner is left.
 */
#include "Readers/PrivateFolder.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cvorn {

namespace {

// The lock file inside every locked folder.
constexpr const char* lockName = ".vorn-owner.lock";

// mkdtemp's six characters.
constexpr size_t uniqueLength = 6;

bool isUniqueCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

[[noreturn]] void cannotMake(const std::string& parent, int error)
{
    const std::string reason = std::strerror(error);
    throw EngineFailure(errorcode::fileWriteFailed, "A folder cannot be made in \"" + parent + "\": " + reason,
        {{"path", parent}, {"reason", reason}});
}

} // namespace

std::string PrivateFolder::makeUnder(const std::string& parent, const std::string& prefix)
{
    std::string pattern = (std::filesystem::path(parent) / (prefix + "XXXXXX")).string();
    // mkdtemp writes the chosen characters over the X's in place, so `pattern` then holds the real
    // path.
    if (!::mkdtemp(pattern.data()))
        cannotMake(parent, errno);
    return pattern;
}

PrivateFolder::PrivateFolder(const std::string& parent, const std::string& prefix)
    : PrivateFolder(parent, prefix, std::string())
{
}

// mkdir is both the test and the claim: it fails when anything already stands at `preferred`, so
// an existing folder is never taken over. A path outside `parent` or with another name pattern
// falls back to a new name too.
PrivateFolder::PrivateFolder(const std::string& parent, const std::string& prefix, const std::string& preferred)
    : m_path(!preferred.empty() && std::filesystem::path(preferred).parent_path() == std::filesystem::path(parent)
                && isNameOf(std::filesystem::path(preferred).filename().string(), prefix)
                && ::mkdir(preferred.c_str(), 0700) == 0
            ? preferred
            : makeUnder(parent, prefix))
{
    const std::string lock = m_path + "/" + lockName;
    m_lock.reset(::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!m_lock.isOpen() || ::flock(m_lock.get(), LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because the cleanup below may overwrite errno. The cleanup has to happen
        // here, as the destructor does not run for an object whose constructor throws.
        const int error = errno;
        m_lock.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        cannotMake(parent, error);
    }
}

PrivateFolder::~PrivateFolder()
{
    // Errors are dropped, since a destructor must not throw; whatever stays behind is left on
    // disk.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    // Unlocked only once the folder is gone: a sweep never races the removal.
    m_lock.reset();
}

bool PrivateFolder::isNameOf(const std::string& name, const std::string& prefix) noexcept
{
    // The length is compared exactly: a prefix of 4 characters needs a name of 10. An empty prefix
    // matches nothing, or any six-character name would qualify.
    if (prefix.empty() || name.size() != prefix.size() + uniqueLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (!isUniqueCharacter(name[i]))
            return false;
    }
    return true;
}

bool PrivateFolder::removeIfAbandoned(const std::string& path, const std::string& prefix)
{
    if (!isNameOf(std::filesystem::path(path).filename().string(), prefix))
        return false;
    struct ::stat folder {};
    // lstat looks at the link itself, so a link to a directory is refused.
    if (::lstat(path.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != ::geteuid())
        return false;
    const std::string lock = path + "/" + lockName;
    // Opened without O_CREAT, so a folder lacking the lock file is left alone. An flock belongs to
    // one opening of the file, so this new one also collides with an owner in the same process.
    const OwnedDescriptor descriptor(::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor.isOpen())
        return false;
    struct ::stat file {};
    bool removed = false;
    // Locked by us now, the folder is nobody's: its owner is gone.
    if (::fstat(descriptor.get(), &file) == 0 && S_ISREG(file.st_mode) && ::flock(descriptor.get(), LOCK_EX | LOCK_NB) == 0) {
        std::error_code error;
        std::filesystem::remove_all(path, error);
        // A removal that fails partway is not counted, though some content may be gone.
        removed = !error;
    }
    return removed;
}

size_t PrivateFolder::removeAbandoned(const std::string& parent, const std::string& prefix)
{
    size_t removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(parent, error);
    if (error)
        return 0;
    for (const std::filesystem::directory_entry& entry : entries) {
        if (isNameOf(entry.path().filename().string(), prefix) && removeIfAbandoned(entry.path().string(), prefix))
            ++removed;
    }
    return removed;
}

} // namespace cvorn
