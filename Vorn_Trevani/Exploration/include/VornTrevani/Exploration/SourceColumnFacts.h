#pragma once
// What a chart's source says of its columns: which it has, each one's type
// and its kind for charts (times and dates temporal, numbers numeric, the
// rest categorical). The tab asks these of one value made from the
// source's columns as they were last computed; a column it lacks has no
// type and no kind.

#include <ChartSpec/Values/DataTable.h>
#include <VornCore/Preview/Schema.h>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

class SourceColumnFacts {
public:
    SourceColumnFacts() = default;
    explicit SourceColumnFacts(std::vector<SchemaItem> columns)
        : m_columns(std::move(columns))
    {
    }

    [[nodiscard]] const std::vector<SchemaItem>& columns() const noexcept { return m_columns; }
    // None known yet (nothing computed, or a query still running).
    [[nodiscard]] bool empty() const noexcept { return m_columns.empty(); }
    [[nodiscard]] bool has(const std::string& name) const { return find(name) != nullptr; }
    [[nodiscard]] std::optional<CastableType> typeOf(const std::string& name) const;
    [[nodiscard]] std::optional<chart::DataKind> kindOf(const std::string& name) const;
    [[nodiscard]] std::vector<std::string> names() const;

private:
    [[nodiscard]] const SchemaItem* find(const std::string& name) const;

    std::vector<SchemaItem> m_columns;
};

} // namespace vorn
