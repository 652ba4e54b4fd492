#pragma once
// How a frame query names a remote table: a call of the engine's remote
// table function with the source's internal table name. The compiler writes
// the call; the connectors register the function on every query database
// and answer it with the table's rows. Pure; safe on any thread.

#include "CVornCore/Sql/SqlQuoting.h"

#include <string>
#include <string_view>

namespace cvorn {

inline constexpr std::string_view remoteTableFunctionName = "vorn_remote_table";

// SELECT * FROM vorn_remote_table('<internal table name>')
[[nodiscard]] inline std::string remoteTableScanSql(std::string_view internalTableName)
{
    return "SELECT * FROM " + std::string(remoteTableFunctionName) + "(" + quoteLiteral(internalTableName) + ")";
}

} // namespace cvorn
