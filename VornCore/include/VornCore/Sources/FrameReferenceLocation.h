#pragma once
// Where one frame_reference('<frame id>') stands in the text of a user query.
//
// Positions are in the unit of the engine's query parser, which counts
// UTF-8 bytes; the length of the identifier is counted in bytes to match.
// Arithmetic saturates at the limits of int64_t instead of overflowing
// (a stored index is outside input).

#include "VornCore/Foundation/JsonFwd.h"

#include <cstdint>
#include <string>

namespace vorn {

class FrameReferenceLocation {
public:
    // The fixed part of the reference text: "frame_reference('" and "')".
    static constexpr int64_t fixedReferenceLength = 19;

    FrameReferenceLocation(std::string frameId, int64_t index);

    // The identifier written between the quotes.
    [[nodiscard]] const std::string& frameId() const noexcept { return m_frameId; }
    // Where the reference text begins in the query.
    [[nodiscard]] int64_t index() const noexcept { return m_index; }

    [[nodiscard]] int64_t startIndex() const noexcept { return m_index; }
    // The identifier's length plus 19.
    [[nodiscard]] int64_t referenceLength() const noexcept;
    // Just after the closing parenthesis.
    [[nodiscard]] int64_t endIndex() const noexcept;
    [[nodiscard]] int64_t startIndexWithOffset(int64_t offset) const noexcept;
    [[nodiscard]] int64_t endIndexWithOffset(int64_t offset) const noexcept;

    friend bool operator==(const FrameReferenceLocation&, const FrameReferenceLocation&) = default;

    // {"frameId", "index"}; reading requires both.
    [[nodiscard]] Json toJson() const;
    static FrameReferenceLocation fromJson(const Json& value);

private:
    std::string m_frameId;
    int64_t m_index;
};

} // namespace vorn
