/*
 * Pairs a column from each side of a union with the name the result gets, and converts the pair to
 * and from JSON.
 */
#include "VornCore/Sources/UnionColumnMatch.h"

#include "VornCore/Foundation/Json.h"
namespace vorn {

UnionColumnMatch::UnionColumnMatch(std::string column1_, std::string column2_, std::string finalName_)
    : column1(std::move(column1_))
    , column2(std::move(column2_))
    , finalName(std::move(finalName_))
{
}

Json UnionColumnMatch::toJson() const
{
    Json out = Json::object();
    out["column1"] = column1;
    out["column2"] = column2;
    out["finalName"] = finalName;
    return out;
}

// All three keys are required, and the names are not checked for being empty or equal.
UnionColumnMatch UnionColumnMatch::fromJson(const Json& value)
{
    json::requireObject(value, "column match");
    return UnionColumnMatch(
        json::string(value, "column1"), json::string(value, "column2"), json::string(value, "finalName"));
}

} // namespace vorn
