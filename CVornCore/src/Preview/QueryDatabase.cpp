#include "EngineState.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/RestrictedDatabase.h"

namespace cvorn {

std::shared_ptr<const DuckDatabase> openQueryDatabase(const std::vector<std::string>& files,
    const std::vector<std::string>& writableFolders)
{
    try {
        auto restricted = std::make_shared<const RestrictedDatabase>(files, writableFolders);
        return std::shared_ptr<const DuckDatabase>(restricted, &restricted->database());
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
}

} // namespace cvorn
