#pragma once
// The preview of several custom-column expressions over a frame at once (the
// split-column sheet's preview): one column per definition, rows
// [startIndex, endIndex) within the frame's row limit. A definition the
// engine refuses becomes an empty text column of its name, so one bad
// expression never hides the others.
//
// Synchronous: blocks the caller for all the engine calls. Main thread (it
// reads the frame).

#include <VornCore/Preview/MaterializedFrame.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;

struct CustomColumnDefinition {
    std::string name;
    std::string expression;
};

// None when the frame has no document (or the document no engine).
[[nodiscard]] std::shared_ptr<OldMaterializedFrame> previewCustomColumns(const DataFrame& frame,
    const std::vector<CustomColumnDefinition>& definitions, int32_t startIndex, int32_t endIndex);

} // namespace vorn
