/*
 * Builds a suggested column pair in which either side may be absent, giving each new suggestion
 * its own random id.
 */
#include "VornCore/Sources/UnionColumnMatchSuggestion.h"

#include <utility>

namespace vorn {

UnionColumnMatchSuggestion::UnionColumnMatchSuggestion(
    std::optional<std::string> column1, std::optional<std::string> column2, CastableType finalType)
    : column1(std::move(column1))
    , column2(std::move(column2))
    , finalType(std::move(finalType))
    , m_id(Uuid::random())
{
}

} // namespace vorn
