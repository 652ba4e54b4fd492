#pragma once
// Reading the column-name lists that several step kinds hold: a required array
// of strings. (They are written as Json(list), an array even when empty.)

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Transforms/Transform.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorn::detail {

// The array of strings under `key`; a missing key, a non-array or a
// non-string entry fails with DecodingError.
inline std::vector<std::string> readStringList(const Json& object, std::string_view key)
{
    return json::stringList(object, key);
}

// Every entry equal to `oldName` becomes `newName`; order is kept.
inline std::vector<std::string> mappedColumns(
    const std::vector<std::string>& columns, const std::string& oldName, const std::string& newName)
{
    std::vector<std::string> out;
    out.reserve(columns.size());
    for (const std::string& column : columns)
        out.push_back(mappedColumn(column, oldName, newName));
    return out;
}

} // namespace vorn::detail
