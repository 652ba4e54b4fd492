#pragma once
// The record of a column-order step: the frame's columns become exactly `columns`.

#include "CVornCore/Records/CColumnListTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CColumnOrderTransform : public CTransformRecord<CColumnOrderTransform, CColumnListTransform> {
public:
    static constexpr int32_t code = 11;

    explicit CColumnOrderTransform(std::vector<std::string> columns)
        : CTransformRecord(std::move(columns))
    {
    }

    // `columns`; the input is not consulted.
    [[nodiscard]] std::vector<std::string> resultColumns(const std::vector<std::string>& inputColumns) const override;
};

} // namespace cvorn
