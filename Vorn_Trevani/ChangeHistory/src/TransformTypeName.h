#pragma once
// A step's type as the usage events name it (its raw value).

#include <VornCore/Transforms/AnyTransform.h>

#include <QString>

#include <string_view>

namespace vorn {

inline QString transformTypeName(TransformType type)
{
    const std::string_view name = rawValue(type);
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

} // namespace vorn
