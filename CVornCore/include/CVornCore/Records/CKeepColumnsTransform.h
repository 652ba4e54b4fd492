#pragma once
// The record of a keep-columns step.

#include "CVornCore/Records/CColumnListTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CKeepColumnsTransform : public CTransformRecord<CKeepColumnsTransform, CColumnListTransform> {
public:
    static constexpr int32_t code = 10;

    explicit CKeepColumnsTransform(std::vector<std::string> columns)
        : CTransformRecord(std::move(columns))
    {
    }

    // Every entry of `columns` that is among the input, in the order of `columns`.
    [[nodiscard]] std::vector<std::string> resultColumns(const std::vector<std::string>& inputColumns) const override;
};

} // namespace cvorn
