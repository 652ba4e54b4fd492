#include "EngineState.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/RestrictedDatabase.h"

namespace cvorn {

std::shared_ptr<const QueryDatabase> openQueryDatabase(const std::vector<std::string>& files,
    const std::vector<std::string>& writableFolders, const std::shared_ptr<RowBudgets>& budgets)
{
    try {
        auto database = std::make_shared<QueryDatabase>();
        // Most frames are steps the engine compiles itself, which call none
        // of the catalogue's functions: their first look does without them.
        database->restricted = std::make_unique<RestrictedDatabase>(
            files, writableFolders, RestrictedDatabase::CatalogueFunctions::onRequest);
        database->remoteTables = std::make_shared<RemoteTableRegistry>();
        const DuckConnection connection = database->restricted->connect();
        registerRemoteTableFunction(connection, database->remoteTables);
        if (budgets)
            RowBudgets::define(connection, budgets);
        return database;
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
}

} // namespace cvorn
