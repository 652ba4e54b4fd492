#pragma once
// The record of a column-cast step: the column's values converted to toType.

#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Records/CSingleColumnTransform.h"

#include <string>
#include <utility>

namespace cvorn {

class CColumnCastTransform : public CTransformRecord<CColumnCastTransform, CSingleColumnTransform> {
public:
    static constexpr int32_t code = 1;

    CColumnCastTransform(std::string column, CCastableType toType)
        : CTransformRecord(std::move(column))
        , m_toType(std::move(toType))
    {
    }

    [[nodiscard]] const CCastableType& toType() const noexcept { return m_toType; }

    // Seed S(column); then the kind code; then the type's hash.
    [[nodiscard]] uint64_t hash() const override;

private:
    CCastableType m_toType;
};

} // namespace cvorn
