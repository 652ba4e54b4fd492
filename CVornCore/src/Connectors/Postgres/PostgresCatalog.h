#pragma once
// The PostgreSQL catalog behind PostgresConnection, with the listing bound
// as a parameter (the public calls pass maximumListedEntries).

#include "PgConnection.h"

#include "CVornCore/Connectors/PostgresConnection.h"

#include <string>
#include <vector>

namespace cvorn::postgrescatalog {


[[nodiscard]] std::vector<CPostgresTableResult> listTables(const PostgresServer& server, size_t maximum,
    const Cancellation& cancellation);
[[nodiscard]] std::vector<std::string> listDatabases(const PostgresServer& server, size_t maximum,
    const Cancellation& cancellation);

} // namespace cvorn::postgrescatalog
