#pragma once
// Base of the four text-step records (capitalize, lowercase, uppercase,
// trim): the column, the values the step is restricted to (all when empty)
// and the rules that pick the rows it changes (all when empty).

#include "CVornCore/Records/CFilterRule.h"
#include "CVornCore/Records/CSingleColumnTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CTextTransform : public CSingleColumnTransform {
public:
    [[nodiscard]] const std::vector<std::string>& valueSubset() const noexcept { return m_valueSubset; }
    [[nodiscard]] const std::vector<CFilterRule>& filterRules() const noexcept { return m_filterRules; }

    // Seed S(column); then the kind code; S(v) for each entry of valueSubset;
    // the rule hash of each filter rule (see CFilterRule).
    [[nodiscard]] uint64_t hash() const override;

protected:
    CTextTransform(std::string column, std::vector<std::string> valueSubset, std::vector<CFilterRule> filterRules)
        : CSingleColumnTransform(std::move(column))
        , m_valueSubset(std::move(valueSubset))
        , m_filterRules(std::move(filterRules))
    {
    }

private:
    std::vector<std::string> m_valueSubset;
    std::vector<CFilterRule> m_filterRules;
};

} // namespace cvorn
