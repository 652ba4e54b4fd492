#pragma once
// The record of a trim step. Its kind code, 2, is this engine's own choice
// (the free slot among the text steps); its hash is that of the other text
// records (seed S(column), then the code, the value subset and the rules),
// which makes it as run-stable as theirs.

#include "CVornCore/Records/CTextTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CTrimTransform : public CTransformRecord<CTrimTransform, CTextTransform> {
public:
    static constexpr int32_t code = 2;

    CTrimTransform(std::string column, std::vector<std::string> valueSubset, std::vector<CFilterRule> filterRules)
        : CTransformRecord(std::move(column), std::move(valueSubset), std::move(filterRules))
    {
    }
};

} // namespace cvorn
