#pragma once
// The ClickHouse catalog behind ClickHouseConnection, with the listing bound
// as a parameter (the public call passes maximumListedEntries).

#include "ClickHouseQuery.h"

#include "CVornCore/Connectors/ClickHouseConnection.h"

#include <vector>

namespace cvorn::clickhousecatalog {

[[nodiscard]] std::vector<CClickHouseTableResult> listTables(const ClickHouseServer& server, size_t maximum,
    const Cancellation& cancellation);

} // namespace cvorn::clickhousecatalog
