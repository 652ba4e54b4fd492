#pragma once
// The document's side of the quick filter: whether it can be offered, and
// what a successful request does to the frame.
//
// Main thread only.

#include <QString>

#include <string>

namespace vorn {

class DataFrame;
class Document;
class IntelligenceProvider;

// Why the quick filter cannot be used now (empty: it can): intelligence is
// off, the on-device model is not installed, or the cloud route has no
// endpoint.
[[nodiscard]] QString lightningFilterUnavailableReason(const IntelligenceProvider& provider);

// Makes a query the service produced the frame's SQL query: shown in the
// frame's editor ("setEditorQuery") and run once as the frame's query
// preview (newest run wins), as a task "Lightning Filter | <frame>" of the
// document's activity centre (shown after the centre's delay, failed when
// the run fails). Only a query of the service's form whose clause passes
// the service's checks runs; false (nothing changes) otherwise.
bool applyLightningFilterQuery(Document& document, DataFrame& frame, const std::string& query);

} // namespace vorn
