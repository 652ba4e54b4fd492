#pragma once
// The engine's record of one frame: its source record and its step records,
// in pipeline order. The whole tree is what the engine executes.
//
// An immutable snapshot of a frame, made on the caller's thread right before
// an engine call; nothing caches it. Frames that a union, join or user query
// reads are nested records held as CFlowDataFramePtr (shared, const), so a
// record tree can be handed to a background thread as it is. Because a
// nested record must exist before the record that refers to it, a tree built
// from records is always acyclic; the conversion from the core's frames is
// the place that must refuse a cyclic frame graph.

#include "CVornCore/Records/CAnyFlowSource.h"
#include "CVornCore/Records/CAnyTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace cvorn {

class CFlowDataFrame;
using CFlowDataFramePtr = std::shared_ptr<const CFlowDataFrame>;

class CFlowDataFrame {
public:
    // `id` is the frame's identifier text (canonical upper-case UUID), `name`
    // its current name.
    CFlowDataFrame(std::string id, std::string name, CAnyFlowSource source, std::vector<CAnyTransform> transforms = {});

    [[nodiscard]] const std::string& id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] const CAnyFlowSource& source() const noexcept { return m_source; }
    [[nodiscard]] const std::vector<CAnyTransform>& transforms() const noexcept { return m_transforms; }

    // The frame's content hash, stable from run to run; id and name take no
    // part. With h the source's hash and seed the steps' hashes folded from
    // 0 (seed ^= (seed << 6) + (seed >> 2) + 0x9e3779b9 + t, in order), the
    // result is h ^ (seed << 1); a frame without steps hashes to its source.
    // Computed once, when the record is made: a nested record shared along
    // many paths of a tree is then hashed once, not once per path.
    [[nodiscard]] uint64_t hash() const noexcept { return m_hash; }

private:
    std::string m_id;
    std::string m_name;
    CAnyFlowSource m_source;
    std::vector<CAnyTransform> m_transforms;
    uint64_t m_hash;
};

} // namespace cvorn
