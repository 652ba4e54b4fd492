/*
 * Gives a text step its own class and kind code, handing column, value subset and filter rules
 * unchanged to the shared base.
 */
#pragma once
// The record of a capitalize step.

#include "CVornCore/Records/CTextTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CCapitalizeTransform : public CTransformRecord<CCapitalizeTransform, CTextTransform> {
public:
    static constexpr int32_t code = 5;

    // Arguments are taken by value, so a caller's lists stay intact unless moved in.
    CCapitalizeTransform(std::string column, std::vector<std::string> valueSubset, std::vector<CFilterRule> filterRules)
        : CTransformRecord(std::move(column), std::move(valueSubset), std::move(filterRules))
    {
    }
};

} // namespace cvorn
