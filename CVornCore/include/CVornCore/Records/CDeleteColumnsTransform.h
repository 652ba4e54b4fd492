#pragma once
// The record of a delete-columns step.

#include "CVornCore/Records/CColumnListTransform.h"

#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CDeleteColumnsTransform : public CTransformRecord<CDeleteColumnsTransform, CColumnListTransform> {
public:
    static constexpr int32_t code = 12;

    explicit CDeleteColumnsTransform(std::vector<std::string> columns)
        : CTransformRecord(std::move(columns))
    {
    }

    // Every input column not among `columns`, in input order.
    [[nodiscard]] std::vector<std::string> resultColumns(const std::vector<std::string>& inputColumns) const override;
};

} // namespace cvorn
