#pragma once
// Base of the four records that carry only a list of column names (column
// order, delete, reorder, keep); they differ in kind code and resultColumns.

#include "CVornCore/Records/CTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CColumnListTransform : public CTransform {
public:
    [[nodiscard]] const std::vector<std::string>& columns() const noexcept { return m_columns; }

    // Seed kindCode, then S(c) for each entry of columns.
    [[nodiscard]] uint64_t hash() const override;
    // Both `columns`.
    [[nodiscard]] std::vector<std::string> outColumns() const override { return m_columns; }
    [[nodiscard]] std::vector<std::string> inColumns() const override { return m_columns; }

protected:
    explicit CColumnListTransform(std::vector<std::string> columns)
        : m_columns(std::move(columns))
    {
    }

private:
    std::vector<std::string> m_columns;
};

} // namespace cvorn
