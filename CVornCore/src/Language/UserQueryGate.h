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
#include "CVornCore/Sql/EngineFailure.h"

#include <optional>
#include <string_view>

namespace cvorn::language {

// The engine's refusal of `query`, or none when it would run it (whether its
// tables and columns bind is the binder's to say).
[[nodiscard]] std::optional<EngineFailure> userQueryRefusal(std::string_view query, const DuckConnection& connection);

} // namespace cvorn::language
