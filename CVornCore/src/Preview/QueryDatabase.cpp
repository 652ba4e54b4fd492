#include "EngineState.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/ParameterValue.h"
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

void bindParameters(duckdb_prepared_statement statement, const std::vector<CAnyDBValue>& parameters)
{
    if (duckdb_nparams(statement) != parameters.size())
        throw EngineFailure(errorcode::internalError,
            "The query has " + std::to_string(duckdb_nparams(statement)) + " parameters but "
                + std::to_string(parameters.size()) + " values");
    for (size_t i = 0; i < parameters.size(); ++i) {
        const DuckValue value = toDuckValue(parameters[i]);
        const duckdb_state state = value.isValid() ? duckdb_bind_value(statement, i + 1, value.handle())
                                                   : duckdb_bind_null(statement, i + 1);
        if (state != DuckDBSuccess)
            throw EngineFailure(errorcode::internalError, "Parameter " + std::to_string(i + 1) + " could not be bound");
    }
}

} // namespace cvorn
