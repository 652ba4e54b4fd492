#include "VornCore/Export/ExportEngine.h"

#include "VornCore/Errors/VornError.h"

namespace vorn {

ExportEngine::ExportEngine(const PreviewEngine& previewEngine)
    : m_previewEngine(std::make_unique<const cvorn::CPreviewEngine>(previewEngine.engine))
    , engine(m_previewEngine.get())
{
}

void ExportEngine::exportFrame(const FlowDataFrame& frame, const DestinationExportConfig& destination,
    const ExternalCredentials& externalCredentials) const
{
    cvorn::CFlowDataFrame record = frame.toCFlowDataFrame();
    const auto* convertible = dynamic_cast<const CExportConfigConvertible*>(&destination);
    if (!convertible)
        throw VornError("", "", "Unsupported export destination configuration.");
    cvorn::CAnyExportConfig config = convertible->toCAnyExportConfig();
    const cvorn::CExternalCredentials credentials = externalCredentials.toCExternalCredentials();
    const cvorn::COutcome<bool> outcome = engine.exportFrame(std::move(record), std::move(config), credentials);
    if (!outcome.isSuccess())
        throw VornError(cvorn::GetOutcomeError(outcome));
}

void ExportEngine::cancelExport(const FlowDataFrame& frame) const
{
    engine.CancelExportForFrame(frame.id().toString());
}

size_t ExportEngine::removeAbandonedExports(const EngineCacheFolders& folders)
{
    return cvorn::CExportEngine::removeAbandonedExports(folders.checkpoints);
}

} // namespace vorn
