#pragma once
// One pairing of a union: a column of the first frame, a column of the
// second, and the name of the combined column.

#include "VornCore/Foundation/JsonFwd.h"

#include <string>

namespace vorn {

struct UnionColumnMatch {
    UnionColumnMatch(std::string column1, std::string column2, std::string finalName);

    std::string column1;   // in the first frame
    std::string column2;   // in the second frame
    std::string finalName; // of the combined column

    friend bool operator==(const UnionColumnMatch&, const UnionColumnMatch&) = default;

    // {"column1", "column2", "finalName"}; reading requires all three.
    [[nodiscard]] Json toJson() const;
    static UnionColumnMatch fromJson(const Json& value);
};

} // namespace vorn
