#pragma once
// The interface of the ten source kinds of a frame, and the two enumerations
// that say what kind a source is and where its data lives.
//
// Each kind is a plain value type deriving from FlowSourceKind<Self>, which
// supplies equality across the interface and cloning from the kind's own
// operator== and copy constructor; a kind with a base of its own (the
// remote tables' RemoteTableFlowSource) names it as the second argument.

#include "VornCore/Foundation/JsonFwd.h"
#include "VornCore/Foundation/RichText.h"
#include "VornCore/Foundation/Uuid.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class FlowDataFrame;
using FlowDataFramePtr = std::shared_ptr<FlowDataFrame>;

// Raw values are display texts and the JSON form ("Local source", …).
enum class FlowSourceType {
    local,
    athena,
    bigQuery,
    clickhouse,
    motherduck,
    snowflake,
    postgres,
    union_, // "union" is a C++ keyword
    join,
    userProvidedQuery,
};

std::string_view rawValue(FlowSourceType type);
// The case name ("bigQuery", "union"), as developer dumps print it.
std::string_view caseName(FlowSourceType type);
std::optional<FlowSourceType> flowSourceTypeFromRawValue(std::string_view text);
Json toJson(FlowSourceType type);
FlowSourceType flowSourceTypeFromJson(const Json& value);
// True for the sources that read other frames (union, join, user query);
// the others read a file or a table directly.
bool readsFrames(FlowSourceType type);

// Note the case order: athena comes before local.
enum class FlowSourceLocation {
    athena,
    local,
    bigQuery,
    clickhouse,
    motherduck,
    snowflake,
    postgres,
    mixedLocation,
    mixedInformation,
};

std::string_view rawValue(FlowSourceLocation location);
std::optional<FlowSourceLocation> flowSourceLocationFromRawValue(std::string_view text);
Json toJson(FlowSourceLocation location);
FlowSourceLocation flowSourceLocationFromJson(const Json& value);

class FlowSource {
public:
    virtual ~FlowSource() = default;

    [[nodiscard]] virtual Uuid id() const = 0;
    [[nodiscard]] virtual FlowSourceType flowSourceType() const = 0;
    [[nodiscard]] virtual FlowSourceLocation flowSourceLocation() const = 0;
    [[nodiscard]] virtual std::string title() const = 0;
    [[nodiscard]] virtual std::string description() const = 0;
    [[nodiscard]] virtual RichText formattedUserFriendlyLocation() const = 0;
    // The kind's own JSON object (stored under "base" of the envelope).
    [[nodiscard]] virtual Json toJson() const = 0;
    [[nodiscard]] virtual bool isEqual(const FlowSource& other) const = 0;
    [[nodiscard]] virtual std::unique_ptr<FlowSource> clone() const = 0;

    // The frames this source reads, in walk order: a union or join gives
    // frame1 then frame2, a user query its referenced frames; the file and
    // table kinds read no frames.
    [[nodiscard]] virtual std::vector<FlowDataFramePtr> memberFrames() const { return {}; }
};

template <class Self, class Base = FlowSource>
class FlowSourceKind : public Base {
public:
    using Base::Base;

    [[nodiscard]] bool isEqual(const FlowSource& other) const override
    {
        const auto* same = dynamic_cast<const Self*>(&other);
        return same && static_cast<const Self&>(*this) == *same;
    }
    [[nodiscard]] std::unique_ptr<FlowSource> clone() const override
    {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

} // namespace vorn
