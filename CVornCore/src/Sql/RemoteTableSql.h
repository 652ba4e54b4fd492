#pragma once
// How a frame query names a remote table: a call of the engine's remote
// table function with the source's internal table name. The compiler writes
// the call; the connectors register the function on every query database
// and answer it with the table's rows. Pure; safe on any thread.

#include "CVornCore/Sql/SqlQuoting.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cvorn {

inline constexpr std::string_view remoteTableFunctionName = "vorn_remote_table";

// The named parameter that tells the function nothing downstream depends on
// the order of its rows, so it may read them on several threads at once.
inline constexpr std::string_view remoteAnyOrderParameter = "any_order";

// SELECT * FROM vorn_remote_table('<internal table name>'[, plan := <number>]
// [, any_order := true]): the rows of the plan of that number
// (RemoteTableBinding::addPlan) the table's service computes, or the whole
// table; in any order when `anyOrder`.
[[nodiscard]] inline std::string remoteTableScanSql(
    std::string_view internalTableName, std::optional<uint64_t> plan = std::nullopt, bool anyOrder = false)
{
    return "SELECT * FROM " + std::string(remoteTableFunctionName) + "(" + quoteLiteral(internalTableName)
        + (plan ? ", plan := " + std::to_string(*plan) : std::string())
        + (anyOrder ? ", " + std::string(remoteAnyOrderParameter) + " := true" : std::string()) + ")";
}

} // namespace cvorn
