#pragma once
// Base of the records of steps that work on one column (text, value and cast
// steps). Only its subclasses are ever built.

#include "CVornCore/CTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CSingleColumnTransform : public CTransform {
public:
    [[nodiscard]] const std::string& column() const noexcept { return m_column; }

    // S(column); every concrete record overrides it.
    [[nodiscard]] uint64_t hash() const override;
    // Both [column].
    [[nodiscard]] std::vector<std::string> outColumns() const override { return {m_column}; }
    [[nodiscard]] std::vector<std::string> inColumns() const override { return {m_column}; }

protected:
    explicit CSingleColumnTransform(std::string column)
        : m_column(std::move(column))
    {
    }

private:
    std::string m_column;
};

} // namespace cvorn
