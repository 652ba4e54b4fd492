#pragma once
// One output column of a union: column1 of the first frame and column2 of
// the second, stacked under finalName.

#include <string>

namespace cvorn {

struct CUnionColumnMatch {
    std::string column1;
    std::string column2;
    std::string finalName;

    friend bool operator==(const CUnionColumnMatch&, const CUnionColumnMatch&) = default;
};

} // namespace cvorn
