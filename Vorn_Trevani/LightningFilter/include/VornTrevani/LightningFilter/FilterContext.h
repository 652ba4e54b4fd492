#pragma once
// What the quick filter tells the model about one frame, what its tools read
// and what its answer is checked against: a snapshot taken on the main
// thread when a request starts, then read on the request's worker thread
// only (the frame's definition and the credentials are copies, the engine is
// shared and safe to call from any thread).

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Credentials/ExternalCredentials.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class PreviewEngine;

struct FilterContextColumn {
    std::string name;
    std::string type; // the engine's type name ("VARCHAR", "BIGINT")
    std::optional<std::string> description;
};

struct FilterContext {
    std::string frameId; // upper-case UUID text
    std::string frameName;
    std::optional<uint64_t> rowCount;
    std::vector<FilterContextColumn> columns;
    std::optional<std::string> datasetDescription;
    std::map<std::string, Schema> frameSchemaMap;
    FlowDataFramePtr flow;
    std::shared_ptr<PreviewEngine> engine;
    ExternalCredentials credentials;
};

// None while the frame has no schema or no columns (nothing to filter).
// Main thread.
[[nodiscard]] std::optional<FilterContext> makeFilterContext(const DataFrame& frame);

} // namespace vorn
