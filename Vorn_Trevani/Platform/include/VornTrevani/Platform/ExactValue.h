#pragma once
// The one strict reading of a QVariant that came from outside (a
// notification's payload, a setting, the environment): the value when it
// holds exactly a T, never a conversion (the number 3 is not the text "3",
// the text "true" is not a bool).

#include <QMetaType>
#include <QVariant>

#include <optional>

namespace vorn {

template <class T>
[[nodiscard]] std::optional<T> exactValue(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return value.template value<T>();
}

} // namespace vorn
