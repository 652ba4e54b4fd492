#pragma once
// The record of a sort step.

#include "CVornCore/Records/CTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

enum class CSortOrder : int32_t {
    ascending = 0,
    descending = 1,
};

// One sort key; earlier keys take precedence.
struct CSortDescriptor {
    std::string column;
    CSortOrder order = CSortOrder::ascending;
};

class CSortTransform : public CTransformRecord<CSortTransform> {
public:
    static constexpr int32_t code = 15;

    explicit CSortTransform(std::vector<CSortDescriptor> descriptors)
        : m_descriptors(std::move(descriptors))
    {
    }

    [[nodiscard]] const std::vector<CSortDescriptor>& descriptors() const noexcept { return m_descriptors; }

    // Seed kindCode, then for each descriptor S(column), then order.
    [[nodiscard]] uint64_t hash() const override;
    // Sorting creates no column.
    [[nodiscard]] std::vector<std::string> outColumns() const override { return {}; }
    // Each descriptor's column, in order.
    [[nodiscard]] std::vector<std::string> inColumns() const override;

private:
    std::vector<CSortDescriptor> m_descriptors;
};

} // namespace cvorn
