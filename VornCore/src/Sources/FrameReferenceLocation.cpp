/*
 * Locates a frame reference within a text by a start index and a length derived from the frame's
 * id. All sums saturate at the int64_t limits, so extreme indexes read from JSON cannot wrap
 * round.
 */
#include "VornCore/Sources/FrameReferenceLocation.h"

#include "VornCore/Foundation/Json.h"
#include <limits>

namespace vorn {

namespace {

int64_t saturatingAdd(int64_t a, int64_t b) noexcept
{
    int64_t sum = 0;
    // Overflow needs two operands of the same sign, so the sign of b alone picks the limit: max +
    // 5 gives max, min + -5 gives min.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

} // namespace

FrameReferenceLocation::FrameReferenceLocation(std::string frameId, int64_t index)
    : m_frameId(std::move(frameId))
    , m_index(index)
{
}

int64_t FrameReferenceLocation::referenceLength() const noexcept
{
    // The id is counted in bytes: a 36-byte id gives 36 plus the fixed part.
    return saturatingAdd(int64_t(m_frameId.size()), fixedReferenceLength);
}

int64_t FrameReferenceLocation::endIndex() const noexcept { return saturatingAdd(m_index, referenceLength()); }

int64_t FrameReferenceLocation::startIndexWithOffset(int64_t offset) const noexcept
{
    return saturatingAdd(m_index, offset);
}

int64_t FrameReferenceLocation::endIndexWithOffset(int64_t offset) const noexcept
{
    return saturatingAdd(endIndex(), offset);
}

Json FrameReferenceLocation::toJson() const
{
    Json out = Json::object();
    out["frameId"] = m_frameId;
    out["index"] = m_index;
    return out;
}

FrameReferenceLocation FrameReferenceLocation::fromJson(const Json& value)
{
    json::requireObject(value, "frame reference location");
    return FrameReferenceLocation(json::string(value, "frameId"), json::int64(value, "index"));
}

} // namespace vorn
