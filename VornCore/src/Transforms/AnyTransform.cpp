/*
 * Wraps a shared, immutable step together with an id, so that a step can be replaced while its
 * identity stays the same. Texts are forwarded to the wrapped step, and JSON nests that step under
 * "base" beside the id and the type that decoding needs to pick its class. Each newly wrapped step
 * starts with a random id; the methods that must keep an id overwrite it afterwards.
 */
#include "VornCore/Transforms/AnyTransform.h"

#include "VornCore/Foundation/InflectedText.h"
#include "VornCore/Foundation/Json.h"
#include <cassert>

namespace vorn {

AnyTransform::AnyTransform(std::shared_ptr<const Transform> step)
    : m_id(Uuid::random())
    , m_base(std::move(step))
{
    // The forwarding methods dereference m_base unchecked, so a step is required; this check is
    // gone when NDEBUG is defined.
    assert(m_base);
}

std::string AnyTransform::title() const { return m_base->title(); }
std::string AnyTransform::displayTitle() const { return inflectedText(m_base->title()); }
std::string AnyTransform::description() const { return m_base->description(); }

Json AnyTransform::toJson() const
{
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["type"] = vorn::toJson(transformType());
    out["base"] = m_base->toJson();
    return out;
}

AnyTransform AnyTransform::fromJson(const Json& value)
{
    json::requireObject(value, "transform step");
    const Json* id = json::optionalMember(value, "id");
    const TransformType type = transformTypeFromJson(json::member(value, "type"));
    const Json& base = json::member(value, "base");
    json::requireObject(base, "\"base\"");
    std::unique_ptr<Transform> step = decodeTransform(type, base);
    AnyTransform out(std::shared_ptr<const Transform>(std::move(step)));
    // Without a stored id the step keeps the random one from the constructor.
    if (id)
        out.m_id = uuidFromJson(*id, "\"id\"");
    return out;
}

// Takes the content from this step and the id from `other`.
AnyTransform AnyTransform::preservingID(const AnyTransform& other) const
{
    AnyTransform out = *this;
    out.m_id = other.m_id;
    return out;
}

AnyTransform AnyTransform::replacingColumnReferences(const std::string& oldName, const std::string& newName) const
{
    AnyTransform out(std::shared_ptr<const Transform>(m_base->replacingColumnReferences(oldName, newName)));
    // The constructor has just drawn a new id; restoring the old one keeps this the same step
    // after a rename.
    out.m_id = m_id;
    return out;
}

} // namespace vorn
