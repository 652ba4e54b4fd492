#pragma once
// The engine's MotherDuck catalog. MotherDuck's service cannot be reached by
// this engine: every call fails with error.connection.motherduck_unsupported
// ("MotherDuck is not supported in this version"), as do MotherDuck sources
// and exports.

#include "CVornCore/Preview/COutcome.h"

#include <optional>
#include <string>
#include <vector>

namespace cvorn {

struct CMotherDuckTableResult {
    std::string database;
    std::optional<std::string> schema;
    std::optional<std::string> table;
};

class MotherDuckConnection {
public:
    static COutcome<bool> ValidateMotherDuckToken(const std::string& token);
    static COutcome<std::vector<CMotherDuckTableResult>> ListMotherDuckTables(const std::string& token);
};

} // namespace cvorn
