#pragma once
// One suggested pairing for a union (see PreviewEngine::getUnionColumnMappingSuggestions).

#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Types/CastableType.h"

#include <optional>
#include <string>

namespace vorn {

struct UnionColumnMatchSuggestion {
    // New for every suggestion.
    Uuid id;
    std::optional<std::string> column1;
    std::optional<std::string> column2;
    CastableType finalType;
};

} // namespace vorn
