#pragma once
// The source of a frame, of any kind: what frames store and the document saves.
//
// A value type. The wrapped source is immutable and shared between copies;
// to change a source, wrap a changed copy (which takes title and description
// afresh). Member frames of union, join and user-query sources are shared by
// reference, as the frame graph requires.

#include "VornCore/Sources/FlowSource.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace vorn {

class AnyFlowSource {
public:
    // Wraps a copy of `source`; id, kind, title and description are taken now.
    template <class Kind, class = std::enable_if_t<std::is_base_of_v<FlowSource, Kind>>>
    explicit AnyFlowSource(const Kind& source)
        : AnyFlowSource(std::shared_ptr<const FlowSource>(std::make_shared<const Kind>(source)))
    {
    }
    explicit AnyFlowSource(std::shared_ptr<const FlowSource> source);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }
    [[nodiscard]] FlowSourceType flowSourceType() const noexcept { return m_type; }
    // Snapshots taken when the source was wrapped.
    [[nodiscard]] const std::string& title() const noexcept { return m_title; }
    [[nodiscard]] const std::string& description() const noexcept { return m_description; }
    // Asked of the wrapped source on every call.
    [[nodiscard]] FlowSourceLocation flowSourceLocation() const;
    [[nodiscard]] RichText formattedUserFriendlyLocation() const;

    [[nodiscard]] const FlowSource& base() const noexcept { return *m_base; }
    [[nodiscard]] std::shared_ptr<const FlowSource> underlyingFlowSource() const noexcept { return m_base; }
    template <class Kind>
    [[nodiscard]] const Kind* as() const noexcept
    {
        return dynamic_cast<const Kind*>(m_base.get());
    }

    // Same concrete kind and equal by that kind's equality.
    friend bool operator==(const AnyFlowSource& a, const AnyFlowSource& b) { return a.m_base->isEqual(*b.m_base); }

    // {"id": …, "type": …, "base": {…}}; the envelope's id wins over base's.
    [[nodiscard]] Json toJson() const;
    static AnyFlowSource fromJson(const Json& value);

    // The leaf (file and table) sources under this one, duplicates kept, in
    // walk order. A cycle in the frame graph is not followed a second time.
    [[nodiscard]] std::vector<std::shared_ptr<const FlowSource>> getBaseSources() const;

private:
    Uuid m_id;
    FlowSourceType m_type;
    std::string m_title;
    std::string m_description;
    std::shared_ptr<const FlowSource> m_base;
};

} // namespace vorn
