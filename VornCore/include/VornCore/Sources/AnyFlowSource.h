#pragma once
// The source of a frame, of any kind: what frames store and the document saves.
//
// A value type. The wrapped source is immutable and shared between copies;
// to change a source, wrap a changed copy (which takes title and description
// afresh). Member frames of union, join and user-query sources are shared by
// reference, as the frame graph requires.

#include "VornCore/Sources/AthenaFlowSource.h"
#include "VornCore/Sources/BigQueryFlowSource.h"
#include "VornCore/Sources/ClickHouseFlowSource.h"
#include "VornCore/Sources/FlowSource.h"
#include "VornCore/Sources/JoinFlowSource.h"
#include "VornCore/Sources/LocalFlowSource.h"
#include "VornCore/Sources/MotherDuckFlowSource.h"
#include "VornCore/Sources/PostgresFlowSource.h"
#include "VornCore/Sources/SnowflakeFlowSource.h"
#include "VornCore/Sources/UnionFlowSource.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"

#include <memory>
#include <optional>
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
    // `source` must not be null (std::invalid_argument).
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
    // A copy of the wrapped source as that kind, or nothing for another kind.
    [[nodiscard]] std::optional<LocalFlowSource> toLocalFlowSource() const { return copyAs<LocalFlowSource>(); }
    [[nodiscard]] std::optional<AthenaFlowSource> toAthenaFlowSource() const { return copyAs<AthenaFlowSource>(); }
    [[nodiscard]] std::optional<BigQueryFlowSource> toBigQueryFlowSource() const
    {
        return copyAs<BigQueryFlowSource>();
    }
    [[nodiscard]] std::optional<ClickHouseFlowSource> toClickHouseFlowSource() const
    {
        return copyAs<ClickHouseFlowSource>();
    }
    [[nodiscard]] std::optional<MotherDuckFlowSource> toMotherDuckFlowSource() const
    {
        return copyAs<MotherDuckFlowSource>();
    }
    [[nodiscard]] std::optional<SnowflakeFlowSource> toSnowflakeFlowSource() const
    {
        return copyAs<SnowflakeFlowSource>();
    }
    [[nodiscard]] std::optional<PostgresFlowSource> toPostgresFlowSource() const
    {
        return copyAs<PostgresFlowSource>();
    }
    [[nodiscard]] std::optional<UnionFlowSource> toUnionFlowSource() const { return copyAs<UnionFlowSource>(); }
    [[nodiscard]] std::optional<JoinFlowSource> toJoinFlowSource() const { return copyAs<JoinFlowSource>(); }
    [[nodiscard]] std::optional<UserProvidedQueryFlowSource> toUserProvidedQueryFlowSource() const
    {
        return copyAs<UserProvidedQueryFlowSource>();
    }

    // Same concrete kind and equal by that kind's equality.
    friend bool operator==(const AnyFlowSource& a, const AnyFlowSource& b) { return a.m_base->isEqual(*b.m_base); }

    // {"id": …, "type": …, "base": {…}}; the envelope's id wins over base's.
    // Writing throws VornError when a member frame leads back to itself.
    [[nodiscard]] Json toJson() const;
    // "id", "type" (one of the ten raw values) and "base" (the kind's own
    // object) are required; DecodingError otherwise, nothing kept.
    static AnyFlowSource fromJson(const Json& value);

    // The leaf (file and table) sources under this one, duplicates kept, in
    // walk order. A cycle in the frame graph is not followed a second time.
    [[nodiscard]] std::vector<std::shared_ptr<const FlowSource>> getBaseSources() const;

private:
    template <class Kind>
    [[nodiscard]] std::optional<Kind> copyAs() const
    {
        if (const Kind* kind = as<Kind>())
            return *kind;
        return std::nullopt;
    }

    Uuid m_id;
    FlowSourceType m_type;
    std::string m_title;
    std::string m_description;
    std::shared_ptr<const FlowSource> m_base;
};

} // namespace vorn
