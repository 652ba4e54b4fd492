#pragma once
// The record of a nullify step: the selected values of a column become NULL.
// It selects either listed values (restricted by filter rules) or a range.

#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CFilterRule.h"
#include "CVornCore/Records/CSingleColumnTransform.h"
#include "CVornCore/Records/CValueRange.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CNullifyValuesTransform : public CTransformRecord<CNullifyValuesTransform, CSingleColumnTransform> {
public:
    static constexpr int32_t code = 8;

    // By listed values; the range is absent.
    CNullifyValuesTransform(std::string column, std::vector<CAnyDBValue> values, std::vector<CFilterRule> filterRules)
        : CTransformRecord(std::move(column))
        , m_values(std::move(values))
        , m_filterRules(std::move(filterRules))
    {
    }
    // By range; values and filter rules are empty.
    CNullifyValuesTransform(std::string column, CValueRange range)
        : CTransformRecord(std::move(column))
        , m_range(std::move(range))
    {
    }

    [[nodiscard]] const std::vector<CAnyDBValue>& values() const noexcept { return m_values; }
    [[nodiscard]] const CAnyDBValue& rangeStart() const noexcept { return m_range.rangeStart; }
    [[nodiscard]] const CAnyDBValue& rangeEnd() const noexcept { return m_range.rangeEnd; }
    [[nodiscard]] const CValueRange& range() const noexcept { return m_range; }
    [[nodiscard]] const std::vector<CFilterRule>& filterRules() const noexcept { return m_filterRules; }

    // Seed S(column); then the kind code; V(v) for each value; V(rangeStart);
    // V(rangeEnd); the rule hash of each filter rule.
    [[nodiscard]] uint64_t hash() const override;

private:
    std::vector<CAnyDBValue> m_values;
    CValueRange m_range;
    std::vector<CFilterRule> m_filterRules;
};

} // namespace cvorn
