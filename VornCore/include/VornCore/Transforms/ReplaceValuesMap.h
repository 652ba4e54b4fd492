#pragma once
// One replacement of a replace-values step: the cells holding `fromValue`
// become `toValue`. An absent value stands for NULL on either side.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Values/AnyDatabaseValue.h"

#include <string>

namespace vorn {

struct ReplaceValuesMap {
    OptionalDatabaseValue fromValue;
    OptionalDatabaseValue toValue;

    ReplaceValuesMap(OptionalDatabaseValue fromValue, OptionalDatabaseValue toValue);

    // "'a' to 'b'", NULL for an absent side.
    [[nodiscard]] std::string summary() const;

    // Each side only when present, so NULL to NULL is {}.
    [[nodiscard]] Json toJson() const;
    // Either side may be missing or null.
    static ReplaceValuesMap fromJson(const Json& object);

    friend bool operator==(const ReplaceValuesMap& a, const ReplaceValuesMap& b)
    {
        return a.fromValue == b.fromValue && a.toValue == b.toValue;
    }
};

} // namespace vorn
