/*
 * Adds only a kind code to CTextTransform, which holds the fields and computes the hash.
 */
#pragma once
// The record of an uppercase step.

#include "CVornCore/Records/CTextTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CUppercaseTransform : public CTransformRecord<CUppercaseTransform, CTextTransform> {
public:
    // Folded into the hash through kindCode(), so changing it changes persisted content hashes.
    static constexpr int32_t code = 3;

    CUppercaseTransform(std::string column, std::vector<std::string> valueSubset, std::vector<CFilterRule> filterRules)
        : CTransformRecord(std::move(column), std::move(valueSubset), std::move(filterRules))
    {
    }
};

} // namespace cvorn
