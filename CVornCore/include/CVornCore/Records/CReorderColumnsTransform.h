#pragma once
// The record of a reorder-columns step.

#include "CVornCore/Records/CColumnListTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CReorderColumnsTransform : public CTransformRecord<CReorderColumnsTransform, CColumnListTransform> {
public:
    static constexpr int32_t code = 13;

    explicit CReorderColumnsTransform(std::vector<std::string> columns)
        : CTransformRecord(std::move(columns))
    {
    }

    // `columns` in their own order, then every input column not among them, in input order.
    [[nodiscard]] std::vector<std::string> resultColumns(const std::vector<std::string>& inputColumns) const override;
};

} // namespace cvorn
