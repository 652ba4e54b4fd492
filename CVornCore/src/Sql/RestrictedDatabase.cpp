#include "CVornCore/Sql/RestrictedDatabase.h"

#include "CVornCore/Sql/CatalogueFunctions.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace cvorn {

namespace {

// Set when the database opens: the options DuckDB takes in its configuration.
DuckDatabase openDatabase(const std::string& temporaryDirectory)
{
    const std::vector<std::pair<std::string, std::string>> options = {
        {"autoinstall_known_extensions", "false"},
        {"autoload_known_extensions", "false"},
        {"allow_community_extensions", "false"},
        {"allow_unsigned_extensions", "false"},
        {"temp_directory", temporaryDirectory},
    };
    try {
        return DuckDatabase({}, options);
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
}

constexpr std::string_view directoryPrefix = "vorn-query-";

// The process a directory named "vorn-query-<pid>-XXXXXX" belongs to, if
// the name is one.
std::optional<pid_t> ownerOf(std::string_view name)
{
    if (!name.starts_with(directoryPrefix))
        return std::nullopt;
    name.remove_prefix(directoryPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || pid <= 0 || end == name.data() || end == name.data() + name.size() || *end != '-')
        return std::nullopt;
    return pid;
}

} // namespace

void removeQueryDirectoriesOfEndedProcesses(const std::filesystem::path& base) noexcept
{
    std::error_code error;
    std::filesystem::directory_iterator entries(base, error);
    if (error)
        return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::optional<pid_t> owner = ownerOf(name);
        if (!owner || *owner == ::getpid())
            continue;
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
            continue;
        if (::kill(*owner, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

// mkdtemp makes the directory for this user only. The name carries the
// process id, so that a later process can tell whose it is.
RestrictedDatabase::TemporaryDirectory::TemporaryDirectory()
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    const std::filesystem::path folder = error ? std::filesystem::path("/tmp") : base;
    static std::once_flag swept;
    std::call_once(swept, [&folder] { removeQueryDirectoriesOfEndedProcesses(folder); });
    std::string pattern
        = (folder / (std::string(directoryPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw EngineFailure(errorcode::internalError,
            std::string("The temporary directory of the query database cannot be made: ") + std::strerror(errno));
    path = std::move(pattern);
}

RestrictedDatabase::TemporaryDirectory::~TemporaryDirectory() { remove(); }

RestrictedDatabase::TemporaryDirectory::TemporaryDirectory(TemporaryDirectory&& other) noexcept
    : path(std::exchange(other.path, {}))
{
}

void RestrictedDatabase::TemporaryDirectory::remove() noexcept
{
    if (path.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    path.clear();
}

RestrictedDatabase::RestrictedDatabase(const std::vector<std::string>& allowedFiles)
    : RestrictedDatabase(allowedFiles, {})
{
}

RestrictedDatabase::RestrictedDatabase(const std::vector<std::string>& allowedFiles,
    const std::vector<std::string>& allowedDirectories, CatalogueFunctions functions, DatabaseLimits limits)
    : m_database(openDatabase(m_temporaryDirectory.path))
{
    restrict(allowedFiles, allowedDirectories, limits);
    if (functions == CatalogueFunctions::atOpening)
        defineCatalogueFunctions();
}

RestrictedDatabase::Opened::Opened()
    : m_database(openDatabase(m_temporaryDirectory.path))
{
}

RestrictedDatabase::RestrictedDatabase(Opened opened, const std::vector<std::string>& allowedFiles,
    const std::vector<std::string>& allowedDirectories, CatalogueFunctions functions, DatabaseLimits limits)
    : m_temporaryDirectory(std::move(opened.m_temporaryDirectory))
    , m_database(std::move(opened.m_database))
{
    restrict(allowedFiles, allowedDirectories, limits);
    if (functions == CatalogueFunctions::atOpening)
        defineCatalogueFunctions();
}

RestrictedDatabase::~RestrictedDatabase() = default;

RestrictedDatabase::RestrictedDatabase(RestrictedDatabase&& other) noexcept
    : m_temporaryDirectory(std::move(other.m_temporaryDirectory))
    , m_database(std::move(other.m_database))
    , m_functionsDefined(other.m_functionsDefined)
{
}

// Macros are entries of the catalog, not settings: the lock leaves them be.
void RestrictedDatabase::defineCatalogueFunctions() const
{
    const std::lock_guard lock(m_functionsMutex);
    if (m_functionsDefined)
        return;
    try {
        cvorn::defineCatalogueFunctions(connect());
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, std::string("The catalogue's functions could not be defined: ") + error.what());
    }
    m_functionsDefined = true;
}

void RestrictedDatabase::restrict(
    const std::vector<std::string>& allowedFiles, const std::vector<std::string>& allowedDirectories, DatabaseLimits limits)
{
    // allowed_paths and allowed_directories are lists DuckDB takes only
    // through SET, and only while external access is still on; the lock comes
    // last and is final.
    const auto listOf = [](const std::vector<std::string>& paths) {
        std::string list;
        for (const auto& path : paths)
            list += (list.empty() ? "" : ", ") + quoteLiteral(path);
        return list;
    };
    // A file is read by the text quoteFilePath names it with, which DuckDB
    // checks against this list as it stands.
    std::vector<std::string> files;
    for (const std::string& file : allowedFiles) {
        files.push_back(file);
        if (const auto literal = literalFilePath(file); literal && *literal != file)
            files.push_back(*literal);
        else if (!literal)
            (void)quoteFilePath(file); // throws the file's own error
    }
    std::vector<std::string> statements;
    if (const std::string list = listOf(files); !list.empty())
        statements.push_back("SET allowed_paths = [" + list + "]");
    if (const std::string list = listOf(allowedDirectories); !list.empty())
        statements.push_back("SET allowed_directories = [" + list + "]");
    // Every request binds a frame's query several times (its columns, then
    // its rows), and each bind of a Parquet file would read and decode the
    // file's footer again. DuckDB checks a cached footer against the file's
    // modification time and version on every use, so a rewritten file is
    // read afresh.
    statements.push_back("SET GLOBAL parquet_metadata_cache = true");
    if (limits.memoryBytes > 0)
        statements.push_back("SET memory_limit = '" + std::to_string(limits.memoryBytes) + "B'");
    if (limits.spillBytes > 0)
        statements.push_back("SET max_temp_directory_size = '" + std::to_string(limits.spillBytes) + "B'");
    statements.push_back("SET enable_external_access = false");
    statements.push_back("SET lock_configuration = true");
    try {
        const DuckConnection connection(m_database);
        for (const auto& statement : statements)
            (void)connection.query(statement);
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, std::string("The query database could not be restricted: ") + error.what());
    }
}

} // namespace cvorn
