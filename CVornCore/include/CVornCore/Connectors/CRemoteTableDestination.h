#pragma once
// Where a remote export writes: a new table of a PostgreSQL, ClickHouse or
// MotherDuck server, named by the same server fields as the credentials it
// is written with (CExternalCredentials). Plain values; no secrets.

#include "CVornCore/PostgresSslMode.h"

#include <cstdint>
#include <string>
#include <variant>

namespace cvorn {

struct CPostgresTableDestination {
    std::string host;
    uint16_t port = 0;
    PostgresSslMode sslMode = PostgresSslMode::prefer;
    std::string database;
    std::string schema;
    std::string table;
};

struct CClickHouseTableDestination {
    std::string host;
    uint16_t port = 0;
    bool useSsl = false;
    std::string database;
    std::string table;
};

struct CMotherDuckTableDestination {
    std::string database;
    std::string schema;
    std::string table;
};

using CRemoteTableDestination
    = std::variant<CPostgresTableDestination, CClickHouseTableDestination, CMotherDuckTableDestination>;

} // namespace cvorn
