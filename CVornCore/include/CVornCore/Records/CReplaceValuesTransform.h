#pragma once
// The record of a replace-values step: each `from` value of the column
// becomes its `to` value, in the rows the filter rules pick.

#include "CVornCore/Records/CAnyDBValue.h"
#include "CVornCore/Records/CFilterRule.h"
#include "CVornCore/Records/CSingleColumnTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

// Either side may be NULL.
struct CValueMapping {
    CAnyDBValue from;
    CAnyDBValue to;
};

class CReplaceValuesTransform : public CTransformRecord<CReplaceValuesTransform, CSingleColumnTransform> {
public:
    static constexpr int32_t code = 7;

    CReplaceValuesTransform(std::string column, std::vector<CValueMapping> mappings, std::vector<CFilterRule> filterRules)
        : CTransformRecord(std::move(column))
        , m_mappings(std::move(mappings))
        , m_filterRules(std::move(filterRules))
    {
    }

    [[nodiscard]] const std::vector<CValueMapping>& mappings() const noexcept { return m_mappings; }
    [[nodiscard]] const std::vector<CFilterRule>& filterRules() const noexcept { return m_filterRules; }

    // Seed S(column); then the kind code; V(from), V(to) of each mapping; the
    // rule hash of each filter rule.
    [[nodiscard]] uint64_t hash() const override;

private:
    std::vector<CValueMapping> m_mappings;
    std::vector<CFilterRule> m_filterRules;
};

} // namespace cvorn
