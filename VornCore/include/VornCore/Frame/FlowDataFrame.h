#pragma once
// A data frame: one source followed by an ordered pipeline of steps.
//
// A shared object with identity: every holder sees the same frame, and union,
// join and user-query sources refer to their member frames by pointer, so the
// frames of a document form a graph, possibly a cyclic one in a crafted file.
// Every walk over that graph keeps a visited set.
//
// Observable: `objectWillChange` fires immediately before any observable
// property (name, source, transforms) changes; each has a value stream whose
// subscribers get the current value on attaching and every new value after.
//
// Main thread only. Engine work takes snapshots (values), never the frame.

#include "CVornCore/Records/CFlowDataFrame.h"
#include "VornCore/Foundation/Signal.h"
#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Sources/AnyFlowSource.h"
#include "VornCore/Transforms/AnyTransform.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class UndoManager;

class FlowDataFrame : public std::enable_shared_from_this<FlowDataFrame> {
    struct Private {
        explicit Private() = default;
    };

public:
    FlowDataFrame(Private, const Uuid& id, std::string name, AnyFlowSource source, std::vector<AnyTransform> transforms);

    // Stores exactly the given values.
    static FlowDataFramePtr make(const Uuid& id, std::string name, AnyFlowSource source,
        std::vector<AnyTransform> transforms = {});
    // A fresh id, the same name, a copy of the source value (its member frames
    // are the same objects) and the same steps with their ids.
    static FlowDataFramePtr copy(const FlowDataFrame& other);
    // A placeholder over the bundled sample data (or "/tmp/my_fake_data" when
    // the sample is missing); decoded dynamic frames use it until resolved.
    static FlowDataFramePtr empty();

    // The content type under which a frame travels by drag and drop and the
    // clipboard; project files carry the same identifier.
    static constexpr std::string_view contentType = "com.vorn-trevani.vornproj";
    // The one transfer representation: the JSON form as UTF-8 bytes. A frame
    // received this way keeps the id it was written with.
    [[nodiscard]] std::string transferData() const;
    static FlowDataFramePtr fromTransferData(std::string_view data);

    // {"id", "source", "transforms", "name"} in this order.
    [[nodiscard]] Json toJson() const;
    // All four members required; any bad member fails the whole frame.
    static FlowDataFramePtr fromJson(const Json& value);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    void setId(const Uuid& id) noexcept { m_id = id; }

    [[nodiscard]] const std::string& name() const noexcept { return m_name.get(); }
    void setName(std::string name);
    [[nodiscard]] Connection subscribeName(std::function<void(const std::string&)> subscriber);

    [[nodiscard]] const AnyFlowSource& source() const noexcept { return m_source.get(); }
    void setSource(AnyFlowSource source);
    [[nodiscard]] Connection subscribeSource(std::function<void(const AnyFlowSource&)> subscriber);

    [[nodiscard]] const std::vector<AnyTransform>& transforms() const noexcept { return m_transforms.get(); }
    void setTransforms(std::vector<AnyTransform> transforms);
    [[nodiscard]] Connection subscribeTransforms(std::function<void(const std::vector<AnyTransform>&)> subscriber);

    Signal<> objectWillChange;

    // Content equality: sources first, then the steps pairwise; ids and names
    // take no part. Terminates on cyclic graphs.
    friend bool operator==(const FlowDataFrame& a, const FlowDataFrame& b);

    // The engine's record tree of the frame as it stands now: its id, name,
    // source (member frames converted whole, each distinct frame once and its
    // record shared) and steps. A snapshot: every text and value is copied,
    // so the records may be read on another thread while the frame is edited.
    // Throws VornError when a value does not fit its record (see
    // SourceConversion.h and TransformConversion.h) or the frame reads from
    // itself through its member frames.
    [[nodiscard]] cvorn::CFlowDataFrame toCFlowDataFrame() const;
    // The hash of toCFlowDataFrame(): equal content gives equal values in
    // every run (the application persists it); id and name take no part.
    // Throws VornError as toCFlowDataFrame() does.
    [[nodiscard]] uint64_t contentHash() const;

    // Depth-first search through member frames, each frame looked at once.
    [[nodiscard]] FlowDataFramePtr findFrame(const Uuid& id);
    // Each frame that reads a file or table directly, once, in walk order.
    [[nodiscard]] std::vector<FlowDataFramePtr> baseSourceFrames();

    // --- Editing. Each registers exactly one undo action when given a manager.
    void addTransform(const Transform& transform, UndoManager* undoManager = nullptr);
    void addTransforms(const std::vector<std::shared_ptr<const Transform>>& transforms, UndoManager* undoManager = nullptr);
    void deleteTransform(long position, UndoManager* undoManager = nullptr);
    void deleteTransform(const Uuid& id, UndoManager* undoManager = nullptr);
    void deleteTransforms(const std::set<long>& positions, UndoManager* undoManager = nullptr);
    void changeName(const std::string& name, UndoManager* undoManager = nullptr);
    // A new frame with the same id, name and source and the given steps
    // inserted at `position` (clamped); repeated ids get fresh ones.
    [[nodiscard]] FlowDataFramePtr insertingTransforms(const std::vector<AnyTransform>& transforms, long position) const;

    // A developer's dump of the frame and every frame it reads.
    void printDebugRepresentation() const;
    void printDebugRepresentation(std::ostream& out) const;

private:
    void reinsert(AnyTransform transform, long position, UndoManager* undoManager);
    void reinsertAll(std::vector<std::pair<long, AnyTransform>> removed, UndoManager* undoManager);
    void deleteByIds(const std::vector<std::pair<long, AnyTransform>>& removed, UndoManager* undoManager);
    void registerUndo(UndoManager* undoManager, std::function<void(FlowDataFrame&)> handler);
    void printDebugRepresentation(std::ostream& out, int level, std::set<const FlowDataFrame*>& visited) const;

    Uuid m_id;
    Published<std::string> m_name;
    Published<AnyFlowSource> m_source;
    Published<std::vector<AnyTransform>> m_transforms;
};

} // namespace vorn
