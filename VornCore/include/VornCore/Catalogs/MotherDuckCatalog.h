#pragma once
// MotherDuck's catalog. MotherDuck cannot be reached by this version: both
// functions throw the VornError error.connection.motherduck_unsupported
// ("MotherDuck is not supported in this version").

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct MotherDuckTable {
    std::string database;
    std::optional<std::string> schema;
    std::optional<std::string> table;

    // database, schema and table joined by "-"; an absent part counts as empty.
    [[nodiscard]] std::string id() const;
};

[[nodiscard]] bool validateMotherDuckToken(const std::string& token);
[[nodiscard]] std::vector<MotherDuckTable> listMotherDuckTables(const std::string& token);

} // namespace vorn
