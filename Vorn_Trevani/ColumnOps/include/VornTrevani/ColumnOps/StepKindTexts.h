#pragma once
// What the application shows of each step kind, one row per kind in the
// order of TransformType: the Edit menu's name of a change (FrameEdits), the
// words of the kind's impact node (the change history's popovers and lists)
// and the name of its symbol (the change history's graph and lists). Kept
// here, the lowest feature every reader links, so that a new kind adds its
// texts in one row; the build refuses a table without a row for each kind
// and each step node (src/StepKindTexts.cpp).
//
// The texts are untranslated source texts, each translated in the context
// its reader has always used: `actionName` in "vorn::FrameEdits", `nodeText`
// in "vorn::ChangeHistory". Plain constants; safe on any thread.

#include <VornCore/Analyses/NodeImpact.h>
#include <VornCore/Transforms/Transform.h>

#include <span>

namespace vorn {

struct StepKindTexts {
    TransformType kind;
    // The node an impact on a step of this kind names.
    ImpactNodeType impactNode;
    // "Reorder Columns": the undo and redo entries' name.
    const char* actionName;
    // "Column Order": what an impacted node of this kind is called.
    const char* nodeText;
    // The symbol's name among the shipped icons ("arrow.up.arrow.down").
    const char* symbolName;
};

// Every kind's row, in the order of TransformType.
[[nodiscard]] std::span<const StepKindTexts> stepKindTextTable() noexcept;
// The row of `kind`.
[[nodiscard]] const StepKindTexts& stepKindTexts(TransformType kind) noexcept;
// The row whose impact node is `node`; nullptr for a source's node and unknown.
[[nodiscard]] const StepKindTexts* stepKindTextsOfNode(ImpactNodeType node) noexcept;

} // namespace vorn
