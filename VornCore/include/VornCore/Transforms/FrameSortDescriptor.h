#pragma once
// One sort key: a column and its direction. Used by sort steps and by the
// sort state of an exploration's dynamic frame.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Transforms/SortOrder.h"

#include <string>

namespace vorn {

struct FrameSortDescriptor {
    FrameSortDescriptor(std::string column, SortOrder order);

    std::string column;
    SortOrder order;

    friend bool operator==(const FrameSortDescriptor&, const FrameSortDescriptor&) = default;

    // {"column":…,"order":…}; both keys required when read.
    [[nodiscard]] Json toJson() const;
    static FrameSortDescriptor fromJson(const Json& value);
};

} // namespace vorn
