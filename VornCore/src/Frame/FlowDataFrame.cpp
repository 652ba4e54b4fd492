/*
 * Keeps a frame as a source plus an ordered list of steps, and covers its JSON form, equality,
 * graph search and undoable editing. Step edits copy the current list, change the copy and put it
 * back through setTransforms, so observers see whole lists and never a half-made one. After the
 * change, an edit registers its inverse with the undo manager, and several of those inverses
 * register their own inverse in turn. Sources can hold further frames, so comparison and search
 * guard against cycles.
 */
#include "VornCore/Frame/FlowDataFrame.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Foundation/UndoManager.h"

#include "Support/ThreadPathGuard.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace vorn {

FlowDataFrame::FlowDataFrame(Private, const Uuid& id, std::string name, AnyFlowSource source, std::vector<AnyTransform> transforms)
    : m_id(id)
    , m_name(std::move(name))
    , m_source(std::move(source))
    , m_transforms(std::move(transforms))
{
}

// Frames are built through make so that a shared pointer owns them; shared_from_this in the graph
// searches and weak_from_this in registerUndo depend on that.
FlowDataFramePtr FlowDataFrame::make(const Uuid& id, std::string name, AnyFlowSource source, std::vector<AnyTransform> transforms)
{
    return std::make_shared<FlowDataFrame>(Private{}, id, std::move(name), std::move(source), std::move(transforms));
}

// Only the frame's own id is new. The source and the steps are handed over as they are, with no
// new step ids.
FlowDataFramePtr FlowDataFrame::copy(const FlowDataFrame& other)
{
    return make(Uuid::random(), other.name(), other.source(), other.transforms());
}

Json FlowDataFrame::toJson() const
{
    Json steps = Json::array();
    for (const auto& step : transforms())
        steps.push_back(step.toJson());
    // Members are placed first and filled after: an ordered JSON object copies
    // (not moves) its members when it grows, and "source" can hold a whole
    // graph of frames.
    Json out = Json::object();
    out["id"] = vorn::toJson(m_id);
    out["source"] = nullptr;
    out["transforms"] = nullptr;
    out["name"] = name();
    out["source"] = source().toJson();
    out["transforms"] = std::move(steps);
    return out;
}

FlowDataFramePtr FlowDataFrame::fromJson(const Json& value)
{
    // The guard lives until the return, so frames decoded inside the source below are counted
    // while this one is still open.
    json::DepthGuard guard("A frame");
    json::requireObject(value, "frame");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    AnyFlowSource source = AnyFlowSource::fromJson(json::member(value, "source"));
    std::string name = json::string(value, "name");
    const Json& steps = json::array(value, "transforms");
    std::vector<AnyTransform> transforms;
    transforms.reserve(steps.size());
    for (const auto& step : steps)
        transforms.push_back(AnyTransform::fromJson(step));
    return make(id, std::move(name), std::move(source), std::move(transforms));
}

std::string FlowDataFrame::transferData() const { return toJson().dump(); }

FlowDataFramePtr FlowDataFrame::fromTransferData(std::string_view data) { return fromJson(json::parse(data)); }

void FlowDataFrame::setName(std::string name)
{
    // The emit is handed to set as a callback instead of being called here, which leaves its
    // timing to the property. The setters for the source and the steps work in the same way.
    m_name.set(std::move(name), [this] { objectWillChange.emit(); });
}

Connection FlowDataFrame::subscribeName(std::function<void(const std::string&)> subscriber)
{
    return m_name.subscribe(std::move(subscriber));
}

void FlowDataFrame::setSource(AnyFlowSource source)
{
    m_source.set(std::move(source), [this] { objectWillChange.emit(); });
}

Connection FlowDataFrame::subscribeSource(std::function<void(const AnyFlowSource&)> subscriber)
{
    return m_source.subscribe(std::move(subscriber));
}

void FlowDataFrame::setTransforms(std::vector<AnyTransform> transforms)
{
    m_transforms.set(std::move(transforms), [this] { objectWillChange.emit(); });
}

Connection FlowDataFrame::subscribeTransforms(std::function<void(const std::vector<AnyTransform>&)> subscriber)
{
    return m_transforms.subscribe(std::move(subscriber));
}

namespace {

// Pairs of frames whose comparison is in progress on this thread. Meeting a
// pair again means the graph is cyclic along both sides in the same way; the
// pair is then taken as equal so far and the other differences decide.
using Comparing = detail::ThreadPathGuard<std::pair<const FlowDataFrame*, const FlowDataFrame*>, struct ComparingTag>;

} // namespace

// Ids and names take no part: two frames with different ids are equal when their sources and their
// steps are equal.
bool operator==(const FlowDataFrame& a, const FlowDataFrame& b)
{
    if (&a == &b)
        return true;
    const auto pair = std::make_pair(&a, &b);
    if (Comparing::contains(pair))
        return true;
    // This has to follow the contains test, or each comparison would find its own entry and report
    // equality. The entry stays until the return, so it covers the recursion through the sources.
    const Comparing comparing(pair);
    // Comparing through member frames recurses; a deep crafted graph is
    // bounded by the decoding depth limit.
    if (!(a.source() == b.source()))
        return false;
    return a.transforms() == b.transforms();
}

namespace {

// Depth-first walk through member frames, each frame (by id) visited once, in
// the order a recursive walk would take: a frame, then its members first to
// last. Iterative, so no graph is too deep. `visit` returns true to stop.
template <class Visit>
void walkFrameGraph(FlowDataFramePtr start, Visit visit)
{
    std::unordered_set<Uuid> visited;
    std::vector<FlowDataFramePtr> stack{std::move(start)};
    while (!stack.empty()) {
        FlowDataFramePtr frame = std::move(stack.back());
        stack.pop_back();
        // An id is marked when its frame is popped, not when it is pushed, so a frame may wait on
        // the stack twice but is visited only once. The null test comes first because the id is
        // read through the pointer.
        if (!frame || !visited.insert(frame->id()).second)
            continue;
        if (visit(frame))
            return;
        const auto members = frame->source().base().memberFrames();
        // Members go on in reverse because the stack returns the last one first: for members A and
        // B, B is pushed, then A, and A with all below it is walked before B.
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            stack.push_back(*it);
    }
}

} // namespace

// The walk starts at this frame, so its own id gives the frame itself. An id found nowhere in the
// graph gives null.
FlowDataFramePtr FlowDataFrame::findFrame(const Uuid& id)
{
    FlowDataFramePtr found;
    walkFrameGraph(shared_from_this(), [&](const FlowDataFramePtr& frame) {
        if (frame->id() == id)
            found = frame;
        return bool(found);
    });
    return found;
}

std::vector<FlowDataFramePtr> FlowDataFrame::baseSourceFrames()
{
    // Frames that read a file or a table directly are the leaves.
    std::vector<FlowDataFramePtr> result;
    // A frame whose source reads no other frames is its own single result. Returning false each
    // time keeps the walk going through the whole graph.
    walkFrameGraph(shared_from_this(), [&](const FlowDataFramePtr& frame) {
        if (!readsFrames(frame->source().flowSourceType()))
            result.push_back(frame);
        return false;
    });
    return result;
}

// --- Editing

void FlowDataFrame::registerUndo(UndoManager* undoManager, std::function<void(FlowDataFrame&)> handler)
{
    // Without an undo manager the edit still stands; it just cannot be undone.
    if (!undoManager)
        return;
    // The frame may be gone by the time the action runs: hold it weakly.
    std::weak_ptr<FlowDataFrame> weak = weak_from_this();
    undoManager->registerUndo(this, [weak, handler = std::move(handler)] {
        if (auto frame = weak.lock())
            handler(*frame);
    });
}

void FlowDataFrame::addTransform(const Transform& transform, UndoManager* undoManager)
{
    AnyTransform step(std::shared_ptr<const Transform>(transform.clone()));
    // A step equal to the current last one is dropped before anything changes or is registered. An
    // equal step further up the list does not prevent the addition.
    if (!transforms().empty() && transforms().back() == step)
        return;
    auto steps = transforms();
    steps.push_back(step);
    setTransforms(std::move(steps));
    // The undo looks the step up by id, so it still finds it if other edits have shifted its
    // position.
    registerUndo(undoManager, [id = step.id(), undoManager](FlowDataFrame& frame) { frame.deleteTransform(id, undoManager); });
}

void FlowDataFrame::addTransforms(const std::vector<std::shared_ptr<const Transform>>& newSteps, UndoManager* undoManager)
{
    auto steps = transforms();
    // Taken before the new steps are appended, this is the position of the first of them: with
    // three steps present and two added, undo removes positions 3 and 4.
    const long first = long(steps.size());
    for (const auto& step : newSteps)
        steps.emplace_back(std::shared_ptr<const Transform>(step->clone()));
    const long count = long(newSteps.size());
    setTransforms(std::move(steps));
    // Undo removes the added steps and records no redo.
    registerUndo(undoManager, [first, count](FlowDataFrame& frame) {
        std::set<long> positions;
        for (long i = first; i < first + count; ++i)
            positions.insert(i);
        frame.deleteTransforms(positions, nullptr);
    });
}

void FlowDataFrame::deleteTransform(long position, UndoManager* undoManager)
{
    // A position outside the list changes nothing and registers no undo.
    if (position < 0 || position >= long(transforms().size()))
        return;
    auto steps = transforms();
    AnyTransform removed = steps[size_t(position)];
    steps.erase(steps.begin() + position);
    setTransforms(std::move(steps));
    registerUndo(undoManager, [removed, position, undoManager](FlowDataFrame& frame) { frame.reinsert(removed, position, undoManager); });
}

void FlowDataFrame::reinsert(AnyTransform transform, long position, UndoManager* undoManager)
{
    auto steps = transforms();
    // The list may have become shorter since the removal, so the position is brought into range: 5
    // in a list of two steps becomes 2, which appends.
    position = std::clamp(position, 0L, long(steps.size()));
    // The id is read before the step is moved into the list, since the undo action below needs it.
    const Uuid id = transform.id();
    steps.insert(steps.begin() + position, std::move(transform));
    setTransforms(std::move(steps));
    registerUndo(undoManager, [id, undoManager](FlowDataFrame& frame) { frame.deleteTransform(id, undoManager); });
}

// Turns the id into a position and leaves the removal and its undo to the overload above. An
// unknown id does nothing.
void FlowDataFrame::deleteTransform(const Uuid& id, UndoManager* undoManager)
{
    const auto& steps = transforms();
    const auto it = std::find_if(steps.begin(), steps.end(), [&](const AnyTransform& s) { return s.id() == id; });
    if (it != steps.end())
        deleteTransform(long(it - steps.begin()), undoManager);
}

void FlowDataFrame::deleteTransforms(const std::set<long>& positions, UndoManager* undoManager)
{
    // Pairs each step with its position before any removal, in ascending order. The undo depends
    // on both the original positions and that order.
    std::vector<std::pair<long, AnyTransform>> removed;
    const long count = long(transforms().size());
    for (long position : positions) // ascending
        if (position >= 0 && position < count)
            removed.emplace_back(position, transforms()[size_t(position)]);
    if (removed.empty())
        return;
    // Remove from the back so that no removal shifts a position still to go;
    // each removal is one change of the pipeline.
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) {
        // With positions 1 and 3 of A B C D E, D goes first and then B, which leaves A C E.
        auto steps = transforms();
        steps.erase(steps.begin() + it->first);
        setTransforms(std::move(steps));
    }
    registerUndo(undoManager, [removed, undoManager](FlowDataFrame& frame) { frame.reinsertAll(removed, undoManager); });
}

void FlowDataFrame::reinsertAll(std::vector<std::pair<long, AnyTransform>> removed, UndoManager* undoManager)
{
    // Going upwards makes each recorded position right again by the time it is used: into A C E, B
    // goes back at 1 and then D at 3, giving A B C D E.
    for (const auto& [position, step] : removed) {
        auto steps = transforms();
        const long at = std::clamp(position, 0L, long(steps.size()));
        steps.insert(steps.begin() + at, step);
        setTransforms(std::move(steps));
    }
    registerUndo(undoManager, [removed, undoManager](FlowDataFrame& frame) { frame.deleteByIds(removed, undoManager); });
}

// Repeats a group removal after its undo. Positions are worked out anew from the ids, so steps
// that have moved in the meantime are still the ones removed.
void FlowDataFrame::deleteByIds(const std::vector<std::pair<long, AnyTransform>>& removed, UndoManager* undoManager)
{
    std::unordered_set<Uuid> ids;
    for (const auto& entry : removed)
        ids.insert(entry.second.id());
    std::set<long> positions;
    const auto& steps = transforms();
    for (size_t i = 0; i < steps.size(); ++i)
        if (ids.count(steps[i].id()))
            positions.insert(long(i));
    deleteTransforms(positions, undoManager);
}

void FlowDataFrame::changeName(const std::string& newName, UndoManager* undoManager)
{
    // The old name has to be saved before setName replaces it.
    std::string previous = name();
    setName(newName);
    // Undo restores the name directly and registers nothing: no redo.
    registerUndo(undoManager, [previous = std::move(previous)](FlowDataFrame& frame) { frame.setName(previous); });
}

// Builds a new frame with the same id, name and source and leaves this one unchanged, so no undo
// is involved.
FlowDataFramePtr FlowDataFrame::insertingTransforms(const std::vector<AnyTransform>& inserted, long position) const
{
    std::unordered_set<Uuid> ids;
    for (const auto& step : transforms())
        ids.insert(step.id());
    std::vector<AnyTransform> prepared;
    prepared.reserve(inserted.size());
    for (const auto& step : inserted) {
        AnyTransform use = step;
        // Step ids must stay unique within the pipeline, and ids also collects those of the steps
        // already prepared. If the same step is passed twice and is new here, the first keeps its
        // id and the second gets a random one.
        if (ids.count(use.id()))
            use.setId(Uuid::random());
        ids.insert(use.id());
        prepared.push_back(std::move(use));
    }
    const auto& steps = transforms();
    position = std::clamp(position, 0L, long(steps.size()));
    // The pipeline is the steps before the position, the inserted ones, then the rest: with three
    // steps and position 1, one stays in front and two follow.
    std::vector<AnyTransform> pipeline(steps.begin(), steps.begin() + position);
    pipeline.insert(pipeline.end(), prepared.begin(), prepared.end());
    pipeline.insert(pipeline.end(), steps.begin() + position, steps.end());
    return make(m_id, name(), source(), std::move(pipeline));
}

} // namespace vorn
