/*
 * Adds only a kind code to the shared text-step base, which receives the column, value subset and
 * filter rules.
 */
#pragma once
// The record of a lowercase step.

#include "CVornCore/Records/CTextTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CLowercaseTransform : public CTransformRecord<CLowercaseTransform, CTextTransform> {
public:
    static constexpr int32_t code = 4;

    // Arguments are taken by value and moved on, so passing temporaries copies no strings or
    // rules.
    CLowercaseTransform(std::string column, std::vector<std::string> valueSubset, std::vector<CFilterRule> filterRules)
        : CTransformRecord(std::move(column), std::move(valueSubset), std::move(filterRules))
    {
    }
};

} // namespace cvorn
