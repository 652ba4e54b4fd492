/*
 * Runs the query rewriter only to learn whether it throws; the rewritten SQL is discarded.
 */
#include "UserQueryGate.h"

#include "Sql/LanguageDatabase.h"
#include "Sql/UserQueryRewriter.h"

#include "CVornCore/Sql/SqlQuoting.h"

#include <string>

namespace cvorn::language {

std::optional<EngineFailure> userQueryRefusal(std::string_view query, const DuckConnection& connection)
{
    try {
        (void)sqlcompile::rewriteUserQuery(std::string(query), [](std::string_view frameId) {
            // Every frame id gets a table name, so the lookup itself never reports a frame as
            // missing.
            return std::optional<std::string>(quoteIdentifier(frameTableName(std::string(frameId))));
        }, connection);
    } catch (const EngineFailure& failure) {
        return failure;
    }
    return std::nullopt;
}

} // namespace cvorn::language
