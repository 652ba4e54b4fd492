#include "EngineState.h"

#include "EngineErrors.h"

namespace cvorn {

std::shared_ptr<const DuckDatabase> openQueryDatabase(const std::vector<std::string>& files)
{
    try {
        auto database = std::make_shared<DuckDatabase>();
        DuckConnection connection(*database);
        std::string list;
        for (const std::string& file : files) {
            if (file.find('\0') != std::string::npos)
                throw QueryFailure(previewerror::make(previewerror::internalError, "A file path holds a NUL byte."));
            list += (list.empty() ? "" : ", ") + quoteSqlLiteral(file);
        }
        (void)connection.query("SET autoinstall_known_extensions = false");
        (void)connection.query("SET autoload_known_extensions = false");
        (void)connection.query("SET allowed_paths = [" + list + "]");
        (void)connection.query("SET enable_external_access = false");
        (void)connection.query("SET lock_configuration = true");
        return database;
    } catch (const EngineError& error) {
        throw QueryFailure(previewerror::make(previewerror::internalError, error.what()));
    }
}

void bindParameters(duckdb_prepared_statement, const std::vector<CAnyDBValue>& parameters)
{
    if (!parameters.empty())
        throw QueryFailure(previewerror::make(previewerror::internalError, "Query parameters cannot be bound yet."));
}

} // namespace cvorn
