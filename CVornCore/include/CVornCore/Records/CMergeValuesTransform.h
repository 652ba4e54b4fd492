#pragma once
// The record of a merge-values step: the selected values of a column become
// toValue. It selects either listed values (restricted by filter rules) or a
// range.

#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CFilterRule.h"
#include "CVornCore/Records/CSingleColumnTransform.h"
#include "CVornCore/Records/CValueRange.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CMergeValuesTransform : public CTransformRecord<CMergeValuesTransform, CSingleColumnTransform> {
public:
    static constexpr int32_t code = 6;

    // By listed values; the range is absent.
    CMergeValuesTransform(std::string column, std::vector<CAnyDBValue> values, CAnyDBValue toValue,
        std::vector<CFilterRule> filterRules)
        : CTransformRecord(std::move(column))
        , m_values(std::move(values))
        , m_toValue(std::move(toValue))
        , m_filterRules(std::move(filterRules))
    {
    }
    // By range; values and filter rules are empty.
    CMergeValuesTransform(std::string column, CValueRange range, CAnyDBValue toValue)
        : CTransformRecord(std::move(column))
        , m_range(std::move(range))
        , m_toValue(std::move(toValue))
    {
    }

    [[nodiscard]] const std::vector<CAnyDBValue>& values() const noexcept { return m_values; }
    [[nodiscard]] const CAnyDBValue& rangeStart() const noexcept { return m_range.rangeStart; }
    [[nodiscard]] const CAnyDBValue& rangeEnd() const noexcept { return m_range.rangeEnd; }
    [[nodiscard]] const CValueRange& range() const noexcept { return m_range; }
    [[nodiscard]] const CAnyDBValue& toValue() const noexcept { return m_toValue; }
    [[nodiscard]] const std::vector<CFilterRule>& filterRules() const noexcept { return m_filterRules; }

    // As the nullify record (seed S(column); kind code; V of each value,
    // V(rangeStart), V(rangeEnd); each rule's hash), then finally V(toValue).
    [[nodiscard]] uint64_t hash() const override;

private:
    std::vector<CAnyDBValue> m_values;
    CValueRange m_range;
    CAnyDBValue m_toValue;
    std::vector<CFilterRule> m_filterRules;
};

} // namespace cvorn
