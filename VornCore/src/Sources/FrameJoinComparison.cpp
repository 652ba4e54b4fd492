/*
 * Holds one column-to-column condition of a join, with an id that tells otherwise equal conditions
 * apart. A comparison built without an id gets a random one, and the JSON form carries the id
 * along. The hash covers the same four fields that are saved.
 */
#include "VornCore/Sources/FrameJoinComparison.h"

#include "VornCore/Foundation/Json.h"
#include "Support/HashCombine.h"

namespace vorn {

FrameJoinComparison::FrameJoinComparison(std::string column1, std::string column2, JoinComparator comparator)
    : FrameJoinComparison(Uuid::random(), std::move(column1), std::move(column2), comparator)
{
}

FrameJoinComparison::FrameJoinComparison(
    const Uuid& id, std::string column1, std::string column2, JoinComparator comparator)
    : m_id(id)
    , m_column1(std::move(column1))
    , m_column2(std::move(column2))
    , m_comparator(comparator)
{
}

Json FrameJoinComparison::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["column1"] = m_column1;
    out["column2"] = m_column2;
    out["comparator"] = vorn::toJson(m_comparator);
    return out;
}

FrameJoinComparison FrameJoinComparison::fromJson(const Json& value)
{
    json::requireObject(value, "join comparison");
    const Json* id = json::optionalMember(value, "id");
    // Only the id is optional: without it each read makes a new random id, so reading the same
    // JSON twice gives comparisons with different ids.
    return FrameJoinComparison(id ? uuidFromJson(*id, "\"id\"") : Uuid::random(), json::string(value, "column1"),
        json::string(value, "column2"), joinComparatorFromJson(json::member(value, "comparator")));
}

} // namespace vorn

size_t std::hash<vorn::FrameJoinComparison>::operator()(const vorn::FrameJoinComparison& comparison) const noexcept
{
    using vorn::detail::hashCombine;
    size_t seed = 0;
    hashCombine(seed, comparison.id());
    hashCombine(seed, comparison.column1());
    hashCombine(seed, comparison.column2());
    // The comparator is hashed through its raw text, so the result does not depend on its
    // enumerator number.
    hashCombine(seed, std::string(vorn::rawValue(comparison.comparator())));
    return seed;
}
