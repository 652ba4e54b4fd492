/*
 * Helps sources that hold other frames to check, compare and save them. Saving recurses from frame
 * to source to member frames, and a per-thread stack of the frames being written stops a cycle
 * with a VornError.
 */
#include "MemberFrames.h"

#include "VornCore/Errors/VornError.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace vorn::detail {

namespace {

// Frames whose JSON is being written on this thread, outermost first.
thread_local std::vector<const FlowDataFrame*> t_writing;

} // namespace

FlowDataFramePtr requireFrame(FlowDataFramePtr frame, std::string_view what)
{
    if (!frame)
        throw std::invalid_argument(std::string(what) + " needs a frame, not a null pointer.");
    return frame;
}

// Equal pointers, two nulls included, skip the deep comparison; one null against a frame is
// unequal.
bool sameFrames(const FlowDataFramePtr& a, const FlowDataFramePtr& b) { return a == b || (a && b && *a == *b); }

Json memberFrameToJson(const FlowDataFrame& frame)
{
    // Compares addresses, not contents, and only frames still being written count, so one frame
    // may appear in two sibling branches.
    if (std::find(t_writing.begin(), t_writing.end(), &frame) != t_writing.end())
        throw VornError("The frame \"" + frame.name()
            + "\" reads from itself through the frames of its source, so it cannot be saved.");
    t_writing.push_back(&frame);
    // Pops on return and also when toJson throws, so a failed save leaves no stale entry for the
    // next one.
    struct Pop {
        ~Pop() { t_writing.pop_back(); }
    } pop;
    return frame.toJson();
}

Json objectWithRoom(size_t members)
{
    Json out = Json::object();
    out.get_ref<Json::object_t&>().reserve(members);
    return out;
}

} // namespace vorn::detail
