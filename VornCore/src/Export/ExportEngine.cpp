/*
 * Runs exports through the engine, turning this library's frame, destination and credentials into
 * engine records and a failed outcome into a VornError. Everything is converted before the engine
 * is called, so a bad destination or credential key throws before any export begins.
 */
#include "VornCore/Export/ExportEngine.h"

#include "VornCore/Errors/VornError.h"
#include "VornCore/Preview/PreviewEngine.h"

namespace vorn {

ExportEngine::ExportEngine(const PreviewEngine& previewEngine)
    : m_previewEngine(std::make_unique<const cvorn::CPreviewEngine>(previewEngine.engine))
    , engine(m_previewEngine.get())
{
}

void ExportEngine::exportFrame(const FlowDataFrame& frame, const DestinationExportConfig& destination,
    const ExternalCredentials& externalCredentials) const
{
    exportFrame(AnalysisFrame(frame), destination, externalCredentials);
}

void ExportEngine::exportFrame(const AnalysisFrame& frame, const DestinationExportConfig& destination,
    const ExternalCredentials& externalCredentials) const
{
    cvorn::CFlowDataFrame record = frame.record;
    // The pointer form of the cast gives null for a destination that lacks the conversion
    // interface, which allows a readable error instead of std::bad_cast.
    const auto* convertible = dynamic_cast<const CExportConfigConvertible*>(&destination);
    if (!convertible)
        throw VornError("", "", "Unsupported export destination configuration.");
    cvorn::CAnyExportConfig config = convertible->toCAnyExportConfig();
    // Converts all credentials, not just those the destination uses: a negative AWS account id
    // stops even a local export.
    const cvorn::CExternalCredentials credentials = externalCredentials.toCExternalCredentials();
    const cvorn::COutcome<bool> outcome = engine.exportFrame(std::move(record), std::move(config), credentials);
    if (!outcome.isSuccess())
        throw VornError(cvorn::GetOutcomeError(outcome));
}

void ExportEngine::cancelExport(const FlowDataFrame& frame) const
{
    cancelExport(frame.id());
}

void ExportEngine::cancelExport(const Uuid& frameId) const
{
    // The frame's id, as text, is the only handle to a running export.
    engine.CancelExportForFrame(frameId.toString());
}

size_t ExportEngine::removeAbandonedExports(const EngineCacheFolders& folders)
{
    return cvorn::CExportEngine::removeAbandonedExports(folders.checkpoints);
}

} // namespace vorn
