#pragma once
// Base of the records of steps that work on one column (text, value and cast
// steps). Only its subclasses are ever built.

#include "CVornCore/Records/CTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CSingleColumnTransform : public CTransform {
public:
    [[nodiscard]] const std::string& column() const noexcept { return m_column; }

    // Both [column].
    [[nodiscard]] std::vector<std::string> outColumns() const override { return {m_column}; }
    [[nodiscard]] std::vector<std::string> inColumns() const override { return {m_column}; }

protected:
    explicit CSingleColumnTransform(std::string column)
        : m_column(std::move(column))
    {
    }

    // The start of every one-column record's hash: S(column), then the kind
    // code folded in.
    [[nodiscard]] uint64_t columnSeed() const;

private:
    std::string m_column;
};

} // namespace cvorn
