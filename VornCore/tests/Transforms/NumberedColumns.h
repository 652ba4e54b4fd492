#pragma once
// Column names for tests of long column lists.

#include <string>
#include <vector>

namespace vorn::testing {

// "c1", "c2", … "c<count>".
inline std::vector<std::string> numberedColumns(int count)
{
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        out.push_back("c" + std::to_string(i));
    return out;
}

} // namespace vorn::testing
