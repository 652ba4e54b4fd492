#pragma once
// What the project tests read off a written record's JSON.

#include <VornCore/Foundation/Json.h>

#include <string>
#include <vector>

namespace vorn::test {

// The member names of a JSON object, in their stored order.
inline std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace vorn::test
