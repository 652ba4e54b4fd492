#include "ExportDestination.h"

#include "Support/Utf8.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cvorn {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows in one path.
constexpr int maximumLinks = 40;

// Flushes what was written to `path` (a file or a folder) to disk; the
// error number of the failure, or 0.
int flushToDisk(const std::string& path, std::optional<mode_t> mode = std::nullopt)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int error = 0;
    if (mode && ::fchmod(descriptor, *mode) != 0)
        error = errno;
    if (!error && ::fsync(descriptor) != 0 && errno != EINVAL)
        error = errno;
    ::close(descriptor);
    return error;
}

bool isEmptyFolder(const std::string& path)
{
    std::error_code error;
    return fs::is_empty(path, error) && !error;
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
    std::error_code error;
    std::string current = fs::absolute(path, error).lexically_normal().string();
    if (error)
        throw writeFailure(error.value());
    // The file the links lead to (a link that leads nowhere yet: the file it names).
    for (int links = 0;; ++links) {
        struct ::stat status {};
        if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            break;
        if (links == maximumLinks)
            throw writeFailure(ELOOP);
        const fs::path target = fs::read_symlink(current, error);
        if (error)
            throw writeFailure(error.value());
        current = (target.is_absolute() ? target : fs::path(current).parent_path() / target).lexically_normal().string();
    }
    m_target = current;
    m_folder = fs::path(m_target).parent_path().string();

    struct ::stat folder {};
    if (::stat(m_folder.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
        throw EngineFailure(errorcode::fileWriteFailed, "The folder of \"" + m_display + "\" does not exist",
            {{"path", m_display}, {"reason", "the folder does not exist"}});
    // DuckDB is told the private folder it writes in; it takes only UTF-8 names.
    if (!utf8::isValid(m_folder))
        throw EngineFailure(errorcode::fileWriteFailed,
            "The folder of \"" + m_display + "\" has a name that is not UTF-8 text, which the engine cannot write in; "
                "choose another folder",
            {{"path", m_display}, {"reason", "the folder's name is not UTF-8 text"}});

    struct ::stat target {};
    if (::stat(m_target.c_str(), &target) != 0)
        return; // a new file or folder
    if (m_writesFolder) {
        if (!S_ISDIR(target.st_mode))
            throw writeFailure("it is a file, and a partitioned export writes a folder");
        if (!isEmptyFolder(m_target))
            throw notEmpty();
        return;
    }
    if (S_ISDIR(target.st_mode))
        throw writeFailure("it is a folder");
    if (!S_ISREG(target.st_mode))
        throw writeFailure("it is not a regular file");
    m_mode = target.st_mode & 07777;
}

void ExportDestination::takeOutput(const std::string& written) const
{
    std::error_code error;
    if (fs::is_directory(written, error))
        takeFolder(written);
    else
        takeFile(written);
}

void ExportDestination::takeFile(const std::string& written) const
{
    if (const int error = flushToDisk(written, m_mode))
        throw writeFailure(error);
    if (::rename(written.c_str(), m_target.c_str()) != 0)
        throw errno == EISDIR ? writeFailure("it is a folder") : writeFailure(errno);
    (void)flushToDisk(m_folder);
}

void ExportDestination::takeFolder(const std::string& written) const
{
    // rename(2) puts a folder in the place of nothing or of an empty folder,
    // and refuses anything else: what the user put there stays.
    if (::rename(written.c_str(), m_target.c_str()) != 0) {
        const int error = errno;
        if (error == ENOTEMPTY || error == EEXIST)
            throw notEmpty();
        if (error == ENOTDIR)
            throw writeFailure("it is a file, and a partitioned export writes a folder");
        throw writeFailure(error);
    }
    (void)flushToDisk(m_folder);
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

} // namespace cvorn
