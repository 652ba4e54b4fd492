#pragma once
// The values of one column for an encoding the chart's rows do not carry
// yet: the source read with the exploration's filters, that column only,
// every row (to 2^31 - 1). The chart page needs them to resolve a binding
// that depends on the values (the shapes of a column's categories).
//
// Synchronous; runs on a worker over the frame snapshot it is given.

#include <ChartSpec/Values/DataTable.h>
#include <VornCore/Credentials/ExternalCredentials.h>
#include <VornCore/Preview/AnalysisFrame.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class PreviewEngine;

struct EncodingColumnReadInput {
    std::shared_ptr<const PreviewEngine> engine;
    // The filtered source keeping only the column (taken on the main thread).
    std::shared_ptr<const AnalysisFrame> frame;
    ExternalCredentials credentials;
    std::string column;
};

// None on an engine error, for a column the result lacks, or once
// `cancelled` is raised.
[[nodiscard]] std::optional<chart::DataColumn> readEncodingColumn(const EncodingColumnReadInput& input,
    const std::atomic<bool>& cancelled);

} // namespace vorn
