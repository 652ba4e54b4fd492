#include "EngineState.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/RestrictedDatabase.h"

namespace cvorn {

std::shared_ptr<const RestrictedDatabase> openQueryDatabase(const std::vector<std::string>& files,
    const std::vector<std::string>& writableFolders, const std::shared_ptr<RowBudgets>& budgets)
{
    try {
        // Most frames are steps the engine compiles itself, which call none
        // of the catalogue's functions: their first look does without them.
        auto restricted = std::make_shared<const RestrictedDatabase>(
            files, writableFolders, RestrictedDatabase::CatalogueFunctions::onRequest);
        if (budgets)
            RowBudgets::define(restricted->connect(), budgets);
        return restricted;
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
}

} // namespace cvorn
