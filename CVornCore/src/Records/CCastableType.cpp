/*
 * Describes a column type as an id plus optional shared parameters, and prints, hashes and
 * compares it. The factories fill in just the parameters their kind needs and then freeze them
 * behind a pointer to const, so copies of a type can share them. Element types nest, which makes
 * printing, hashing and comparing recursive.
 */
#include "CVornCore/Records/CCastableType.h"

#include "CVornCore/Hashing/StableHash.h"

#include "CastableTypeName.h"

#include <utility>

namespace cvorn {

namespace {

template <class T>
bool samePart(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b)
{
    // Two absent parts are equal, and an absent part never equals a present one. Present parts are
    // compared by value, so separately built types can match.
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

} // namespace

CCastableType::CCastableType(CCastableTypeId id)
    : m_id(id)
{
}

CCastableType::CCastableType(CCastableTypeId id, std::shared_ptr<const CExtraTypeInfo> extraTypeInfo)
    : m_id(id)
    , m_info(std::move(extraTypeInfo))
{
}

CCastableType CCastableType::DECIMAL() { return DECIMAL(defaultDecimalPrecision, defaultDecimalScale); }

CCastableType CCastableType::DECIMAL(uint8_t precision, uint8_t scale)
{
    CCastableType out(CCastableTypeId::DECIMAL);
    CExtraTypeInfo info;
    // Widened from uint8_t to the int32_t in which the parameters are stored.
    info.precision = std::make_shared<const int32_t>(precision);
    info.scale = std::make_shared<const int32_t>(scale);
    out.m_info = std::make_shared<const CExtraTypeInfo>(std::move(info));
    return out;
}

CCastableType CCastableType::ARRAY(const CCastableType& element, int64_t size)
{
    CCastableType out(CCastableTypeId::ARRAY);
    CExtraTypeInfo info;
    info.elementType = std::make_shared<const CCastableType>(element);
    info.size = std::make_shared<const int64_t>(size);
    out.m_info = std::make_shared<const CExtraTypeInfo>(std::move(info));
    return out;
}

CCastableType CCastableType::LIST(const CCastableType& element)
{
    CCastableType out(CCastableTypeId::LIST);
    CExtraTypeInfo info;
    info.elementType = std::make_shared<const CCastableType>(element);
    out.m_info = std::make_shared<const CExtraTypeInfo>(std::move(info));
    return out;
}

std::string CCastableType::ToString() const
{
    const CExtraTypeInfo* info = m_info.get();
    switch (m_id) {
    case CCastableTypeId::DECIMAL: {
        int32_t precision = defaultDecimalPrecision;
        int32_t scale = defaultDecimalScale;
        // Both parameters must be present, or both defaults are used; a lone precision or scale is
        // ignored.
        if (info && info->precision && info->scale) {
            precision = *info->precision;
            scale = *info->scale;
        }
        return "DECIMAL(" + std::to_string(precision) + "," + std::to_string(scale) + ")";
    }
    case CCastableTypeId::ARRAY:
        if (!info || !info->elementType || !info->size)
            return "INVALID";
        // The element is printed first and the suffix added after it, so a LIST of ARRAY(INTEGER,
        // 3) reads "INTEGER[3][]".
        return info->elementType->ToString() + "[" + std::to_string(*info->size) + "]";
    case CCastableTypeId::LIST:
        if (!info || !info->elementType)
            return "INVALID";
        return info->elementType->ToString() + "[]";
    default:
        // DECIMAL, ARRAY and LIST are spelled with their parameters above.
        return castableTypeName(m_id);
    }
}

uint64_t CCastableType::hash() const noexcept
{
    // Widen with sign first, then reinterpret: -1 must hash as all ones.
    uint64_t h = stablehash::widen(static_cast<int32_t>(m_id));
    if (!m_info)
        return h;
    // Each part gets its own shift before the XOR, so equal numbers in different parts do not
    // simply cancel. DECIMAL(10,2) gives id ^ 20 ^ 8, which is id ^ 28.
    if (m_info->precision)
        h ^= stablehash::widen(*m_info->precision) << 1;
    if (m_info->scale)
        h ^= stablehash::widen(*m_info->scale) << 2;
    if (m_info->size)
        h ^= static_cast<uint64_t>(*m_info->size) << 3;
    // Recurses into the element type, so nested types contribute at every depth.
    if (m_info->elementType)
        h ^= m_info->elementType->hash() << 4;
    return h;
}

bool operator==(const CCastableType& a, const CCastableType& b) noexcept
{
    if (a.m_id != b.m_id)
        return false;
    // Missing parameters match only missing parameters. A DECIMAL built from the id alone prints
    // like DECIMAL() but is not equal to it.
    if (!a.m_info || !b.m_info)
        return !a.m_info && !b.m_info;
    return samePart(a.m_info->precision, b.m_info->precision) && samePart(a.m_info->scale, b.m_info->scale)
        && samePart(a.m_info->elementType, b.m_info->elementType) && samePart(a.m_info->size, b.m_info->size);
}

} // namespace cvorn
