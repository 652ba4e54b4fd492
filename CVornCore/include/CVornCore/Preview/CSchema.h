#pragma once
// The columns of a frame's result as the engine reports them: name, engine
// column type and DuckDB's own type.
//
// Move-only (each item owns its DuckDB logical type). The engine hands a
// schema out behind a shared pointer to const, so it may be read from any
// thread.

#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Duck/DuckLogicalType.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

struct CSchemaItem {
    std::string column;
    CCastableType type;
    DuckLogicalType original_type;
    bool isPartitionKey = false;

    // DuckDB's text of original_type ("INTEGER", "DECIMAL(10,2)", …).
    [[nodiscard]] std::string originalTypeName() const;
};

class CSchema {
public:
    CSchema() = default;
    explicit CSchema(std::vector<CSchemaItem> items)
        : m_items(std::move(items))
    {
    }

    [[nodiscard]] const std::vector<CSchemaItem>& items() const noexcept { return m_items; }

private:
    std::vector<CSchemaItem> m_items;
};

} // namespace cvorn
