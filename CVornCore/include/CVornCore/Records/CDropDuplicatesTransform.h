#pragma once
// The record of a drop-duplicates step.

#include "CVornCore/Records/CTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

// Which rows of a group of duplicates remain. 1 and 2 are engine codes the
// application never produces.
enum class CDropDuplicatesKeep : int32_t {
    any = 0,  // one row of each group remains
    none = 3, // no row of a duplicated group remains
};

class CDropDuplicatesTransform : public CTransformRecord<CDropDuplicatesTransform> {
public:
    static constexpr int32_t code = 18;

    // `columns` are the columns that decide what a duplicate is.
    CDropDuplicatesTransform(std::vector<std::string> columns, CDropDuplicatesKeep keep)
        : m_columns(std::move(columns))
        , m_keep(keep)
    {
    }

    [[nodiscard]] const std::vector<std::string>& columns() const noexcept { return m_columns; }
    [[nodiscard]] CDropDuplicatesKeep keep() const noexcept { return m_keep; }

    // Seed kindCode, then S(c) for each column, then keep.
    [[nodiscard]] uint64_t hash() const override;
    [[nodiscard]] std::vector<std::string> outColumns() const override { return m_columns; }
    [[nodiscard]] std::vector<std::string> inColumns() const override { return m_columns; }

private:
    std::vector<std::string> m_columns;
    CDropDuplicatesKeep m_keep;
};

} // namespace cvorn
