#pragma once
// The record of a filter step: the rows that satisfy every rule remain.

#include "CVornCore/Records/CFilterRule.h"
#include "CVornCore/Records/CTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CFilterTransform : public CTransformRecord<CFilterTransform> {
public:
    static constexpr int32_t code = 9;

    explicit CFilterTransform(std::vector<CFilterRule> rules)
        : m_rules(std::move(rules))
    {
    }

    [[nodiscard]] const std::vector<CFilterRule>& rules() const noexcept { return m_rules; }

    // Seed the kind code; then the rule hash of each rule.
    [[nodiscard]] uint64_t hash() const override;
    // Filtering creates no column.
    [[nodiscard]] std::vector<std::string> outColumns() const override { return {}; }
    // Each rule's column, in rule order.
    [[nodiscard]] std::vector<std::string> inColumns() const override;

private:
    std::vector<CFilterRule> m_rules;
};

} // namespace cvorn
