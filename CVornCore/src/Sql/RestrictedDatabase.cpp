#include "CVornCore/Sql/RestrictedDatabase.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"

namespace cvorn {

namespace {

// Set when the database opens: the options DuckDB takes in its configuration.
const std::vector<std::pair<std::string, std::string>>& openingOptions()
{
    static const std::vector<std::pair<std::string, std::string>> options = {
        {"autoinstall_known_extensions", "false"},
        {"autoload_known_extensions", "false"},
        {"allow_community_extensions", "false"},
        {"allow_unsigned_extensions", "false"},
    };
    return options;
}

DuckDatabase openDatabase()
{
    try {
        return DuckDatabase({}, openingOptions());
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
}

} // namespace

RestrictedDatabase::RestrictedDatabase(std::vector<std::string> allowedFiles)
    : m_database(openDatabase())
    , m_allowedFiles(std::move(allowedFiles))
{
    // allowed_paths is a list DuckDB takes only through SET, and only while
    // external access is still on; the lock comes last and is final.
    std::string list;
    for (const auto& path : m_allowedFiles)
        list += (list.empty() ? "" : ", ") + quoteLiteral(path);
    std::vector<std::string> statements;
    if (!list.empty())
        statements.push_back("SET allowed_paths = [" + list + "]");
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
