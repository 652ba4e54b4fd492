#pragma once
// Private to the language services: the engine's gate of a user query,
// for the readers that judge a query without running it (the editor's
// diagnoser, the binding the impact analysis reads).
//
// The gate is the frame compiler's own (UserQueryRewriter: one statement
// as DuckDB's parser extracts it, a query's first word, no parameter, no
// refused call, not too many conditions to prepare): what it refuses here
// is what running the query would refuse, in the same words. Each frame
// reference stands for the frame's table in the language database, which
// the gate never reads.

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Language/QueryBinding.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cvorn::language {

// The engine's refusal of `query`, or none when it would run it (whether its
// tables and columns bind is the binder's to say).
[[nodiscard]] std::optional<EngineFailure> userQueryRefusal(std::string_view query, const DuckConnection& connection);

// bindQuery of a query userQueryRefusal passed already (the diagnoser asks
// the gate itself, to mark its refusal over the statement): the same
// binding, without asking the gate a second time.
[[nodiscard]] QueryBinding bindPassedQuery(std::string_view query, const std::map<std::string, std::vector<QueryColumn>>& frames);

} // namespace cvorn::language
