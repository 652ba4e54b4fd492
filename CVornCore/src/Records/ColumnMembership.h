#pragma once
// Byte-for-byte membership of column names (private to the engine).

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace cvorn {

class ColumnMembership {
public:
    explicit ColumnMembership(const std::vector<std::string>& columns)
        : m_names(columns.begin(), columns.end())
    {
    }
    [[nodiscard]] bool contains(std::string_view name) const { return m_names.contains(name); }

private:
    // Views into the caller's list, which outlives this object.
    std::unordered_set<std::string_view> m_names;
};

} // namespace cvorn
