#include "CVornCore/Sql/RestrictedDatabase.h"

#include "CVornCore/Sql/CatalogueFunctions.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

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

} // namespace

// mkdtemp makes the directory for this user only.
RestrictedDatabase::TemporaryDirectory::TemporaryDirectory()
{
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "vorn-query-XXXXXX").string();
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
    const std::vector<std::string>& allowedDirectories, CatalogueFunctions functions)
    : m_database(openDatabase(m_temporaryDirectory.path))
{
    restrict(allowedFiles, allowedDirectories);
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
    const std::vector<std::string>& allowedFiles, const std::vector<std::string>& allowedDirectories)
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
