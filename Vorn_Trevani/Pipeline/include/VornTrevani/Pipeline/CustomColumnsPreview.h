#pragma once
// The preview of several custom-column expressions over a frame at once (the
// split-column sheet's preview): one column per definition, rows
// [startIndex, endIndex) within the frame's row limit. A definition the
// engine refuses becomes an empty text column of its name, so one bad
// expression never hides the others.
//
// Synchronous: blocks the caller for all the engine calls. The first form
// reads the frame (main thread); the second reads a snapshot taken on the
// main thread and runs on any thread, so a sheet can keep the engine work
// off the main thread.

#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class PreviewEngine;

struct CustomColumnDefinition {
    std::string name;
    std::string expression;
};

// None when the frame has no document (or the document no engine).
[[nodiscard]] std::shared_ptr<OldMaterializedFrame> previewCustomColumns(const DataFrame& frame,
    const std::vector<CustomColumnDefinition>& definitions, int32_t startIndex, int32_t endIndex);
// `recordLimit`: the frame's row limit (DataFrame::recordLimit) when the
// snapshot was taken.
[[nodiscard]] std::shared_ptr<OldMaterializedFrame> previewCustomColumns(const PreviewEngine& engine,
    const AnalysisFrame& snapshot, int32_t recordLimit, const std::vector<CustomColumnDefinition>& definitions,
    int32_t startIndex, int32_t endIndex);

} // namespace vorn
