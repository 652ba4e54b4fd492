#include "EngineState.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/RestrictedDatabase.h"

namespace cvorn {

std::shared_ptr<const DuckDatabase> openQueryDatabase(const std::vector<std::string>& files,
    const std::vector<std::string>& writableFolders, const std::shared_ptr<RowBudgets>& budgets)
{
    try {
        auto restricted = std::make_shared<const RestrictedDatabase>(files, writableFolders);
        if (budgets)
            RowBudgets::define(restricted->connect(), budgets);
        return std::shared_ptr<const DuckDatabase>(restricted, &restricted->database());
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
}

} // namespace cvorn
