/*
 * Implements the frame checks, the comparison and the JSON writing that the join, union and
 * user-query sources call, with a per-thread record of frames in progress to detect cycles.
 */
#include "MemberFrames.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Errors/VornError.h"

#include "Support/ThreadPathGuard.h"

#include <stdexcept>

namespace vorn::detail {

namespace {

// Frames whose JSON is being written on this thread.
using Writing = ThreadPathGuard<const FlowDataFrame*, struct WritingTag>;

} // namespace

FlowDataFramePtr requireFrame(FlowDataFramePtr frame, std::string_view what)
{
    // Tested before the frame is returned, so callers can assign the result directly.
    if (!frame)
        throw std::invalid_argument(std::string(what) + " needs a frame, not a null pointer.");
    return frame;
}

// Two null pointers count as equal, and one null against a frame does not; the frames themselves
// are compared only when both exist.
bool sameFrames(const FlowDataFramePtr& a, const FlowDataFramePtr& b) { return a == b || (a && b && *a == *b); }

Json memberFrameToJson(const FlowDataFrame& frame)
{
    // Asked before the guard below is made, since afterwards the frame would find itself. If A's
    // source reads B and B's source reads A, writing A enters A, then B, and the second visit to A
    // throws.
    if (Writing::contains(&frame))
        throw VornError("The frame \"" + frame.name()
            + "\" reads from itself through the frames of its source, so it cannot be saved.");
    // A named local, so it lives until toJson has returned and covers the nested calls made for
    // member frames.
    const Writing writing(&frame);
    return frame.toJson();
}

Json objectWithRoom(size_t members)
{
    Json out = Json::object();
    out.get_ref<Json::object_t&>().reserve(members);
    return out;
}

} // namespace vorn::detail
