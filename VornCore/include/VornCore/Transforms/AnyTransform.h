#pragma once
// One step of a pipeline: a step of any kind together with its identity.
//
// A value type. The wrapped step is immutable and shared between copies, so
// copying an envelope is cheap and copies never affect each other; a snapshot
// of a pipeline may be read on another thread while the user edits the frame.

#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Transforms/Transform.h"

#include <memory>
#include <string>
#include <type_traits>

namespace vorn {

class AnyTransform {
public:
    // Wraps a copy of `step` under a fresh random id.
    template <class Kind, class = std::enable_if_t<std::is_base_of_v<Transform, Kind>>>
    explicit AnyTransform(const Kind& step)
        : AnyTransform(std::shared_ptr<const Transform>(std::make_shared<const Kind>(step)))
    {
    }
    explicit AnyTransform(std::shared_ptr<const Transform> step);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }

    [[nodiscard]] TransformType transformType() const noexcept { return m_base->transformType(); }
    [[nodiscard]] std::string title() const;
    // The title as a person reads it: its grammar-agreement markup resolved
    // ("Grouping by 2 columns"). Every view and message that shows a step
    // uses this; title() is the stored form.
    [[nodiscard]] std::string displayTitle() const;
    [[nodiscard]] std::string description() const;
    [[nodiscard]] const Transform& base() const noexcept { return *m_base; }

    // The wrapped step as `Kind`, or nullptr when it is another kind.
    template <class Kind>
    [[nodiscard]] const Kind* as() const noexcept
    {
        return dynamic_cast<const Kind*>(m_base.get());
    }

    // Content equality: ids take no part; different kinds are never equal.
    friend bool operator==(const AnyTransform& a, const AnyTransform& b) { return a.m_base->isEqual(*b.m_base); }

    // {"id": …, "type": …, "base": {…}}
    [[nodiscard]] Json toJson() const;
    // Reads the envelope; a missing or null "id" gives a fresh one. Throws
    // DecodingError when "type" or "base" is missing or the kind rejects "base".
    static AnyTransform fromJson(const Json& value);

    // This step under `other`'s id.
    [[nodiscard]] AnyTransform preservingID(const AnyTransform& other) const;
    // A copy with every reference to `oldName` changed to `newName`, same id.
    [[nodiscard]] AnyTransform replacingColumnReferences(const std::string& oldName, const std::string& newName) const;

private:
    Uuid m_id;
    std::shared_ptr<const Transform> m_base;
};

// Decodes the kind named by `type` from its own object (one case per kind).
std::unique_ptr<Transform> decodeTransform(TransformType type, const Json& base);

} // namespace vorn
