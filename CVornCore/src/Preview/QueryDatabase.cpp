#include "EngineState.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/RestrictedDatabase.h"

namespace cvorn {

std::shared_ptr<const QueryDatabase> openQueryDatabase(const std::vector<std::string>& files,
    const std::vector<std::string>& writableFolders)
{
    try {
        auto database = std::make_shared<QueryDatabase>();
        database->restricted = std::make_unique<RestrictedDatabase>(files, writableFolders);
        database->remoteTables = std::make_shared<RemoteTableRegistry>();
        registerRemoteTableFunction(database->restricted->connect(), database->remoteTables);
        return database;
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
}

} // namespace cvorn
