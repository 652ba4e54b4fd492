#include "ExportDestination.h"

#include "Support/Utf8.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace cvorn {

namespace {

// As many links as the system itself follows in one path.
constexpr int maximumLinks = 40;

// `path` as the folder it names and the name inside it: "a/b" is ("a", "b"),
// "b" is (".", "b"), "/b" is ("/", "b"), "a/" is ("a", "").
std::pair<std::string, std::string> folderAndName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// The folder `folder` names, opened by the file system from `at` (which an
// absolute name ignores), or -1 with errno set.
int openFolder(int at, const std::string& folder)
{
    return ::openat(at, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The path the open folder has now.
std::string pathOf(int folder)
{
    std::vector<char> buffer(PATH_MAX + 1);
    const std::string link = "/proc/self/fd/" + std::to_string(folder);
    const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || size_t(length) >= buffer.size())
        return {};
    return std::string(buffer.data(), size_t(length));
}

// Whether a link in `folder` is followed, by the kernel's protected_symlinks
// rule: anywhere but in a sticky folder everybody may write in (/tmp), and
// there only a link of the user's own or of the folder's owner. A link
// another user planted there would lead the export wherever they chose.
bool mayFollow(const struct ::stat& folder, const struct ::stat& link)
{
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

// What a symbolic link `name` in `folder` says, or empty (errno set).
std::string linkText(int folder, const std::string& name)
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (length <= 0)
        return {};
    if (size_t(length) >= buffer.size()) {
        errno = ENAMETOOLONG;
        return {};
    }
    return std::string(buffer.data(), size_t(length));
}

bool isEmptyFolder(int folder, const std::string& name)
{
    OwnedDescriptor descriptor(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor.isOpen())
        return false;
    DIR* entries = ::fdopendir(descriptor.get());
    if (!entries)
        return false;
    (void)descriptor.release(); // closedir closes it
    bool empty = true;
    while (const dirent* entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            empty = false;
            break;
        }
    }
    ::closedir(entries);
    return empty;
}

// Flushes what was written to `name` in `folder` (a file or, for ".", the
// folder) to disk, first giving it `mode`; the error number of the failure,
// or 0.
int flushToDisk(int folder, const std::string& name, std::optional<mode_t> mode = std::nullopt)
{
    const OwnedDescriptor descriptor(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor.isOpen())
        return errno;
    int error = 0;
    if (mode && ::fchmod(descriptor.get(), *mode) != 0)
        error = errno;
    if (!error && ::fsync(descriptor.get()) != 0 && errno != EINVAL)
        error = errno;
    return error;
}

// Flushes every file and folder under the folder `name` in `folder` to disk,
// then the folder itself; the first failure's error number, or 0. A
// partitioned export's tree is a few levels deep (one a partition column).
int flushTreeToDisk(int folder, const std::string& name, int depth = 0)
{
    if (depth > 64)
        return ELOOP;
    OwnedDescriptor descriptor(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor.isOpen())
        return errno;
    OwnedDescriptor listing(::dup(descriptor.get()));
    DIR* entries = listing.isOpen() ? ::fdopendir(listing.get()) : nullptr;
    if (!entries)
        return errno;
    (void)listing.release(); // the listing's to close now
    int error = 0;
    while (const dirent* entry = ::readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        struct ::stat status {};
        if (::fstatat(descriptor.get(), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            error = errno;
            break;
        }
        if (S_ISDIR(status.st_mode))
            error = flushTreeToDisk(descriptor.get(), entry->d_name, depth + 1);
        else if (S_ISREG(status.st_mode))
            error = flushToDisk(descriptor.get(), entry->d_name);
        if (error)
            break;
    }
    ::closedir(entries);
    if (!error && ::fsync(descriptor.get()) != 0 && errno != EINVAL)
        error = errno;
    return error;
}

// The words for a name `folder` refuses when it is asked about it: longer
// than it takes, or one it cannot hold at all (a folder of a service whose
// names stand for its keys answers EINVAL); none for any other failure.
std::optional<std::string> refusedNameReason(int folder, const std::string& name, int errorNumber)
{
    if (errorNumber == ENAMETOOLONG) {
        const long limit = ::fpathconf(folder, _PC_NAME_MAX);
        return "its name is " + std::to_string(name.size()) + " bytes long, and this folder takes names of at most "
            + (limit > 0 ? std::to_string(limit) : std::string("255")) + " bytes";
    }
    if (errorNumber == EINVAL)
        return "this folder cannot hold a file named \"" + utf8::repaired(name) + "\"";
    return std::nullopt;
}

// Whether this process may write `name` in `folder` ("." for the folder
// itself) as a plain write would be allowed: the file's permissions and the
// file system's, for the effective user. Refused: the error number.
int writeRefused(int folder, const char* name)
{
    return ::faccessat(folder, name, W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool sameFile(const struct ::stat& a, const struct ::stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What stands at `name` in `folder` now, looked at without following a link
// or opening a device or a FIFO (O_PATH); nothing when nothing stands there.
// Throws the system's error otherwise.
std::optional<struct ::stat> standingAt(int folder, const std::string& name, const ExportDestination& destination)
{
    const OwnedDescriptor descriptor(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor.isOpen()) {
        if (errno == ENOENT)
            return std::nullopt;
        throw destination.writeFailure(errno);
    }
    struct ::stat status {};
    const int failed = ::fstat(descriptor.get(), &status);
    const int error = errno;
    if (failed != 0)
        throw destination.writeFailure(error);
    return status;
}

} // namespace

std::string writeFailureReason(int errorNumber)
{
    if (errorNumber == ENOSPC || errorNumber == EDQUOT)
        return "the disk is full";
    return std::strerror(errorNumber);
}

ExportDestination::ExportDestination(const std::string& path, bool writesFolder)
    : m_display(utf8::repaired(path))
    , m_writesFolder(writesFolder)
{
    if (path.empty())
        throw EngineFailure(errorcode::fileWriteFailed, "No file was named to export to", {{"path", ""}, {"reason", "no file"}});
    auto [folder, name] = folderAndName(path);
    m_folderDescriptor = OwnedDescriptor(openFolder(AT_FDCWD, folder));
    if (!m_folderDescriptor.isOpen())
        throw errno == ENOENT || errno == ENOTDIR ? missingFolder() : writeFailure(errno);
    name = followLinks(std::move(name));
    m_name = name;
    m_folder = pathOf(m_folderDescriptor.get());
    if (m_folder.empty())
        throw writeFailure(errno);
    // DuckDB is told the private folder it writes in; it takes only UTF-8 names.
    if (!utf8::isValid(m_folder))
        throw EngineFailure(errorcode::fileWriteFailed,
            "The folder of \"" + m_display + "\" has a name that is not UTF-8 text, which the engine cannot write in; "
                "choose another folder",
            {{"path", m_display}, {"reason", "the folder's name is not UTF-8 text"}});

    checkTarget();
    // The output is made beside the destination: a folder that takes no new
    // file is said of the destination, before anything is written.
    if (const int refused = writeRefused(m_folderDescriptor.get(), "."))
        throw refused == EACCES || refused == EPERM ? writeFailure("its folder is read-only") : writeFailure(refused);
}

EngineFailure ExportDestination::missingFolder() const
{
    return EngineFailure(errorcode::fileWriteFailed, "The folder of \"" + m_display + "\" does not exist",
        {{"path", m_display}, {"reason", "the folder does not exist"}});
}

std::string ExportDestination::followLinks(std::string name)
{
    // The file the links lead to (a link that leads nowhere yet: the file it
    // names), each link read in the folder it stands in.
    for (int links = 0;; ++links) {
        if (name.empty() || name == "." || name == "..")
            throw writeFailure("it is a folder");
        // A name the folder cannot take is refused now, before anything is
        // written, rather than by the rename at the end.
        if (const long limit = ::fpathconf(m_folderDescriptor.get(), _PC_NAME_MAX); limit > 0 && name.size() > size_t(limit))
            throw writeFailure(*refusedNameReason(m_folderDescriptor.get(), name, ENAMETOOLONG));
        struct ::stat status {};
        if (::fstatat(m_folderDescriptor.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            if (error == ENOENT)
                break;
            if (const std::optional<std::string> reason = refusedNameReason(m_folderDescriptor.get(), name, error))
                throw writeFailure(*reason);
            throw writeFailure(error);
        }
        if (!S_ISLNK(status.st_mode))
            break;
        if (links == maximumLinks)
            throw writeFailure(ELOOP);
        struct ::stat folderStatus {};
        if (::fstat(m_folderDescriptor.get(), &folderStatus) != 0)
            throw writeFailure(errno);
        if (!mayFollow(folderStatus, status))
            throw writeFailure("it is a link that another user made in a shared folder, and such a link is not followed");
        const std::string target = linkText(m_folderDescriptor.get(), name);
        if (target.empty())
            throw writeFailure(errno);
        auto [targetFolder, targetName] = folderAndName(target);
        OwnedDescriptor next(openFolder(m_folderDescriptor.get(), targetFolder));
        if (!next.isOpen())
            throw errno == ENOENT || errno == ENOTDIR ? missingFolder() : writeFailure(errno);
        m_folderDescriptor = std::move(next);
        name = std::move(targetName);
    }
    return name;
}

void ExportDestination::checkTarget()
{
    const std::optional<struct ::stat> target = standingAt(m_folderDescriptor.get(), m_name, *this);
    if (target && m_writesFolder) {
        if (!S_ISDIR(target->st_mode))
            throw writeFailure("it is a file, and a partitioned export writes a folder");
        if (!isEmptyFolder(m_folderDescriptor.get(), m_name))
            throw notEmpty();
    } else if (target) {
        if (S_ISDIR(target->st_mode))
            throw writeFailure("it is a folder");
        if (!S_ISREG(target->st_mode))
            throw notRegular();
        // The rename needs only the folder's permission: a file a plain
        // write would refuse is refused here too.
        if (const int refused = writeRefused(m_folderDescriptor.get(), m_name.c_str()); refused == EACCES || refused == EPERM)
            throw readOnly();
        m_replaced = *target;
    }
}

void ExportDestination::takeOutput(const std::string& written) const
{
    auto [folder, name] = folderAndName(written);
    const OwnedDescriptor from(openFolder(AT_FDCWD, folder));
    if (!from.isOpen())
        throw writeFailure(errno);
    takeOutput(from.get(), name);
}

void ExportDestination::takeOutput(int from, const std::string& name) const
{
    struct ::stat status {};
    if (::fstatat(from, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        throw writeFailure(errno);
    if (S_ISDIR(status.st_mode))
        takeFolder(from, name);
    else
        takeFile(from, name);
}

void ExportDestination::takeFile(int from, const std::string& name) const
{
    const int folder = m_folderDescriptor.get();
    std::optional<mode_t> mode;
    if (m_replaced)
        mode = m_replaced->st_mode & 07777;
    if (const int error = flushToDisk(from, name, mode))
        throw writeFailure(error);

    // At the rename, what stands there must be nothing or a regular file: a
    // FIFO, a device or a link put there while the export ran is never
    // replaced (nor followed). A few tries, for a name that others keep
    // changing.
    bool landed = false;
    for (int attempt = 0; attempt < 3 && !landed; ++attempt) {
        const std::optional<struct ::stat> standing = standingAt(folder, m_name, *this);
        if (standing && S_ISDIR(standing->st_mode))
            throw writeFailure("it is a folder");
        if (standing && S_ISLNK(standing->st_mode))
            throw writeFailure("a link was put in its place while the export ran");
        if (standing && !S_ISREG(standing->st_mode))
            throw notRegular();
        if (const int refused = standing ? writeRefused(folder, m_name.c_str()) : 0; refused == EACCES || refused == EPERM)
            throw readOnly();
        // The file it replaces keeps its permissions.
        if (standing && (standing->st_mode & 07777) != mode.value_or(~mode_t(0))) {
            mode = standing->st_mode & 07777;
            if (::fchmodat(from, name.c_str(), *mode, 0) != 0)
                throw writeFailure(errno);
        }
        if (!standing) {
            // A free name stays free until the output takes it.
            landed = ::renameat2(from, name.c_str(), folder, m_name.c_str(), RENAME_NOREPLACE) == 0;
            if (landed || errno == EEXIST)
                continue;
        } else if (::renameat2(from, name.c_str(), folder, m_name.c_str(), RENAME_EXCHANGE) == 0) {
            // The output stands there now, and what it replaced stands at
            // `name`: the file looked at above, or something swapped in since,
            // which goes back where it was.
            struct ::stat replaced {};
            landed = ::fstatat(from, name.c_str(), &replaced, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(replaced, *standing);
            if (landed) {
                (void)::unlinkat(from, name.c_str(), 0);
                continue;
            }
            if (::renameat2(from, name.c_str(), folder, m_name.c_str(), RENAME_EXCHANGE) != 0)
                throw writeFailure(errno);
            continue;
        }
        if (errno != EINVAL && errno != ENOSYS)
            throw writeFailure(errno);
        // A file system that cannot exchange names or keep one free: the
        // output replaces what was looked at just now.
        if (::renameat(from, name.c_str(), folder, m_name.c_str()) != 0)
            throw errno == EISDIR ? writeFailure("it is a folder") : writeFailure(errno);
        landed = true;
    }
    if (!landed)
        throw writeFailure("other files kept taking its place while the export ran");
    (void)flushToDisk(folder, ".");
}

void ExportDestination::takeFolder(int from, const std::string& name) const
{
    // Its files reach the disk before their folder takes the user's name.
    if (const int error = flushTreeToDisk(from, name))
        throw writeFailure(error);
    // rename(2) puts a folder in the place of nothing or of an empty folder,
    // and refuses anything else: what the user put there stays.
    if (::renameat(from, name.c_str(), m_folderDescriptor.get(), m_name.c_str()) != 0) {
        const int error = errno;
        if (error == ENOTEMPTY || error == EEXIST)
            throw notEmpty();
        if (error == ENOTDIR)
            throw writeFailure("it is a file, and a partitioned export writes a folder");
        throw writeFailure(error);
    }
    (void)flushToDisk(m_folderDescriptor.get(), ".");
}

EngineFailure ExportDestination::writeFailure(const std::string& reason) const
{
    return EngineFailure(errorcode::fileWriteFailed, "Writing \"" + m_display + "\" failed: " + reason + ".",
        {{"path", m_display}, {"reason", reason}});
}

EngineFailure ExportDestination::writeFailure(int errorNumber) const { return writeFailure(writeFailureReason(errorNumber)); }

EngineFailure ExportDestination::notEmpty() const
{
    return EngineFailure(errorcode::exportLocationNotEmpty,
        "\"" + m_display + "\" already holds files; a partitioned export writes only into a new or empty folder",
        {{"location", m_display}});
}

EngineFailure ExportDestination::notRegular() const { return writeFailure("it is not a regular file"); }

EngineFailure ExportDestination::readOnly() const { return writeFailure("it is read-only"); }

} // namespace cvorn
