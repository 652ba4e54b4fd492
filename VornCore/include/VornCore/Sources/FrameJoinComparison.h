#pragma once
// One condition of a join: column1 of the first frame compared with column2
// of the second. Identified by an id made when the condition is made.

#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Sources/JoinComparator.h"

#include <cstddef>
#include <functional>
#include <string>

namespace vorn {

class FrameJoinComparison {
public:
    // A new condition with a fresh id.
    FrameJoinComparison(std::string column1, std::string column2, JoinComparator comparator);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& column1() const noexcept { return m_column1; }
    void setColumn1(std::string column) { m_column1 = std::move(column); }
    [[nodiscard]] const std::string& column2() const noexcept { return m_column2; }
    void setColumn2(std::string column) { m_column2 = std::move(column); }
    [[nodiscard]] JoinComparator comparator() const noexcept { return m_comparator; }
    void setComparator(JoinComparator comparator) noexcept { m_comparator = comparator; }

    // Id, both columns and the comparator.
    friend bool operator==(const FrameJoinComparison&, const FrameJoinComparison&) = default;

    // {"id", "column1", "column2", "comparator"}. Reading requires the last
    // three; the stored id is kept, and a missing one is made afresh.
    [[nodiscard]] Json toJson() const;
    static FrameJoinComparison fromJson(const Json& value);

private:
    FrameJoinComparison(const Uuid& id, std::string column1, std::string column2, JoinComparator comparator);

    Uuid m_id;
    std::string m_column1;
    std::string m_column2;
    JoinComparator m_comparator;
};

} // namespace vorn

template <>
struct std::hash<vorn::FrameJoinComparison> {
    // In-process use only; never persisted.
    size_t operator()(const vorn::FrameJoinComparison& comparison) const noexcept;
};
