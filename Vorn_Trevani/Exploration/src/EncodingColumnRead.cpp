/*
 * Reads one column of a frame through the preview engine for an encoding drop, loading all batches
 * before it extracts the column. A missing engine, frame or stream, a cancelled read and an
 * exception all give nullopt, so the caller can't tell them apart.
 */
#include "VornTrevani/Exploration/EncodingColumnRead.h"

#include "VornTrevani/Exploration/ChartDataLoad.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <climits>
#include <exception>

namespace vorn {

namespace {

Q_LOGGING_CATEGORY(lcEncodingRead, "vorn.exploration.chartLoad")

} // namespace

std::optional<chart::DataColumn> readEncodingColumn(const EncodingColumnReadInput& input,
    const std::atomic<bool>& cancelled)
{
    if (!input.engine || !input.frame)
        return std::nullopt;
    QElapsedTimer timer;
    timer.start();
    std::optional<chart::DataColumn> out;
    try {
        auto stream = input.engine->getPreviewAsArrow(*input.frame, input.credentials, INT32_MAX, false);
        if (cancelled || !stream)
            return std::nullopt;
        ArrowPreviewData preview(std::move(stream), INT32_MAX);
        // The flag was last looked at before this load and is next handed to dataFromPreview, so a
        // cancel during the load takes effect no earlier than there.
        preview.loadAllBatches();
        out = dataFromPreview(input.column, preview, &cancelled);
    } catch (const std::exception&) {
        // The engine's text may quote the user's data: only the step is logged.
        qCDebug(lcEncodingRead) << "encoding column read failed";
        return std::nullopt;
    }
    qCDebug(lcEncodingRead) << "encoding-drop read rows=" << (out ? out->count() : 0) << timer.elapsed() << "ms";
    return out;
}

} // namespace vorn
