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

// SELECT * FROM vorn_remote_table('<internal table name>'[, plan := <number>]):
// the rows of the plan of that number (RemoteTableBinding::addPlan) the
// table's service computes, or the whole table.
[[nodiscard]] inline std::string remoteTableScanSql(
    std::string_view internalTableName, std::optional<uint64_t> plan = std::nullopt)
{
    return "SELECT * FROM " + std::string(remoteTableFunctionName) + "(" + quoteLiteral(internalTableName)
        + (plan ? ", plan := " + std::to_string(*plan) : std::string()) + ")";
}

} // namespace cvorn
