/*
 * Swaps one frame, found by its id, for another wherever a frame or source refers to it, directly
 * or through other frames. Two functions call each other: one walks a frame's source, the other
 * the frames a source refers to, and both share the path of frames currently entered to detect
 * cycles and excessive depth. Nothing is changed in place: whatever leads to a replaced frame is
 * rebuilt, and the rest keeps its pointer.
 */
#include "VornTrevani/Profile/FrameReferenceReplacement.h"

#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

// The frames the walk is inside, root first.
using Path = std::vector<const FlowDataFrame*>;

// Declared ahead because replacingInSource and this function call each other.
FlowDataFramePtr replacingInFrame(const FlowDataFramePtr& frame, const Uuid& id, const FlowDataFramePtr& replacement, Path& path);

// An empty answer means that nothing below the source changed, which lets the caller keep its
// existing frame instead of building an equal one.
std::optional<AnyFlowSource> replacingInSource(
    const AnyFlowSource& source, const Uuid& id, const FlowDataFramePtr& replacement, Path& path)
{
    if (const auto* join = source.as<JoinFlowSource>()) {
        const FlowDataFramePtr frame1 = replacingInFrame(join->frame1(), id, replacement, path);
        const FlowDataFramePtr frame2 = replacingInFrame(join->frame2(), id, replacement, path);
        // The walk hands back the same pointer for an untouched frame, so comparing pointers is
        // enough to detect a change.
        if (frame1 == join->frame1() && frame2 == join->frame2())
            return std::nullopt;
        return AnyFlowSource(JoinFlowSource(join->id(), frame1, frame2, join->comparisons(), join->joinType()));
    }
    if (const auto* merged = source.as<UnionFlowSource>()) {
        const FlowDataFramePtr frame1 = replacingInFrame(merged->frame1(), id, replacement, path);
        const FlowDataFramePtr frame2 = replacingInFrame(merged->frame2(), id, replacement, path);
        if (frame1 == merged->frame1() && frame2 == merged->frame2())
            return std::nullopt;
        return AnyFlowSource(UnionFlowSource(merged->id(), frame1, frame2, merged->columnMatches()));
    }
    if (const auto* query = source.as<UserProvidedQueryFlowSource>()) {
        std::vector<FlowDataFramePtr> frames;
        bool changed = false;
        for (const FlowDataFramePtr& referenced : query->referencedFrames()) {
            // Unchanged frames are added too, so the number and order of the frames stay the same
            // for the query text and reference locations, which are passed on as they are.
            frames.push_back(replacingInFrame(referenced, id, replacement, path));
            changed = changed || frames.back() != referenced;
        }
        if (!changed)
            return std::nullopt;
        return AnyFlowSource(
            UserProvidedQueryFlowSource(query->id(), query->query(), std::move(frames), query->frameReferenceLocations()));
    }
    return std::nullopt; // local files and remote tables refer to no frame
}

FlowDataFramePtr replacingInFrame(const FlowDataFramePtr& frame, const Uuid& id, const FlowDataFramePtr& replacement, Path& path)
{
    if (!frame)
        return frame;
    // This comes before the cycle and depth checks: a matching frame is replaced without being
    // entered, so a cycle that runs through it raises no error. The replacement itself is not
    // walked.
    if (frame->id() == id)
        return replacement;
    // The path holds only the frames above this one, so a frame that two branches share is not
    // mistaken for a cycle.
    if (std::find(path.begin(), path.end(), frame.get()) != path.end())
        throw FrameReferenceError("The frame \u201C" + frame->name() + "\u201D refers to itself.");
    if (static_cast<int>(path.size()) >= maxFrameReferenceDepth)
        throw FrameReferenceError("The frames refer to each other too deeply.");
    path.push_back(frame.get());
    std::optional<AnyFlowSource> source = replacingInSource(frame->source(), id, replacement, path);
    // Leaving the frame takes it off the path again, or a second reference to it from a sibling
    // would count as a cycle. When an exception skips this line, the path is discarded with the
    // outer call.
    path.pop_back();
    if (!source)
        return frame;
    // The rebuilt frame keeps its id, name and transforms; only its source differs.
    return FlowDataFrame::make(frame->id(), frame->name(), std::move(*source), frame->transforms());
}

} // namespace

// If the frame itself has the id, the answer is the replacement; a null frame comes back as null.
FlowDataFramePtr replacingReferences(const FlowDataFramePtr& frame, const Uuid& id, const FlowDataFramePtr& replacement)
{
    Path path;
    return replacingInFrame(frame, id, replacement, path);
}

std::optional<AnyFlowSource> replacingReferences(
    const AnyFlowSource& source, const Uuid& id, const FlowDataFramePtr& replacement)
{
    Path path;
    return replacingInSource(source, id, replacement, path);
}

} // namespace vorn
