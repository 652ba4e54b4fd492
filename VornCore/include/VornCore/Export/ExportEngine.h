#pragma once
// A document's handle on the engine's export function: writes a frame's
// rows to a destination (a local file, or a new table of a remote service).
//
// Made from the document's preview engine, whose engine value it copies
// once and keeps for its whole life (the copy shares the preview engine's
// caches, checkpoints and task registry). exportFrame blocks the calling
// thread until the file is written; cancelExport may come from any thread
// meanwhile. Several frames may export at once. The core adds no lock.

#include "VornCore/Credentials/ExternalCredentials.h"
#include "VornCore/Export/DestinationExportConfig.h"
#include "VornCore/Frame/FlowDataFrame.h"
#include "VornCore/Preview/AnalysisFrame.h"
#include "VornCore/Preview/EngineCacheFolders.h"

#include "CVornCore/Export/CExportEngine.h"

#include <memory>

namespace vorn {

class PreviewEngine;

class ExportEngine {
public:
    explicit ExportEngine(const PreviewEngine& previewEngine);
    ExportEngine(const ExportEngine&) = delete;
    ExportEngine& operator=(const ExportEngine&) = delete;

    // Throws VornError: "Unsupported export destination configuration." for
    // a destination without an engine record (the engine is not asked), the
    // destination's own conversion failures, and the engine's failures.
    void exportFrame(const FlowDataFrame& frame, const DestinationExportConfig& destination,
        const ExternalCredentials& externalCredentials) const;
    // The same from a snapshot of the frame taken on its own thread, for an
    // export that runs on a worker.
    void exportFrame(const AnalysisFrame& frame, const DestinationExportConfig& destination,
        const ExternalCredentials& externalCredentials) const;
    // Asks the engine to stop the export of this frame (and no other).
    void cancelExport(const FlowDataFrame& frame) const;
    void cancelExport(const Uuid& frameId) const;

    // Removes the private folders that exports killed with an earlier run of
    // the application left beside their destinations (the engine keeps a
    // record of running exports in `folders.checkpoints`); folders of exports
    // running now stay. For when the application starts; any thread; never
    // throws. Returns how many were removed.
    static size_t removeAbandonedExports(const EngineCacheFolders& folders);

private:
    // Declared first: the engine handle points to it.
    std::unique_ptr<const cvorn::CPreviewEngine> m_previewEngine;

public:
    cvorn::CExportEngine engine;
};

} // namespace vorn
