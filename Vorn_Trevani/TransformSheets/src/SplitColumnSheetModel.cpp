/*
 * Holds the settings for splitting a column and keeps a preview of the resulting columns. A setter
 * that changes something calls refreshPreview, which prepares a frame snapshot and definitions,
 * runs the preview on the background pool and posts the result back to the main thread. A
 * generation counter ties each result to the request that started it. apply builds its expressions
 * with the same method as the preview, so both use the same settings.
 */
#include "VornTrevani/TransformSheets/SplitColumnSheetModel.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/CustomColumnsPreview.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/TransformSheets/SheetFrame.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <QThreadPool>

#include <algorithm>

namespace vorn {

SplitColumnSheetModel::SplitColumnSheetModel(Document& document, SplitColumnItem item, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_item(std::move(item))
{
}

void SplitColumnSheetModel::setSeparator(std::string separator)
{
    if (separator == m_separator)
        return;
    m_separator = std::move(separator);
    refreshPreview();
}

void SplitColumnSheetModel::setNumberOfColumns(int count)
{
    // Clamping comes before the comparison, so asking for 11 when the count is already 10 changes
    // nothing and starts no new preview.
    count = std::clamp(count, minColumns, maxColumns);
    if (count == m_count)
        return;
    m_count = count;
    refreshPreview();
}

void SplitColumnSheetModel::setAutoTrim(bool autoTrim)
{
    if (autoTrim == m_autoTrim)
        return;
    m_autoTrim = autoTrim;
    refreshPreview();
}

std::vector<SplitColumnExpression> SplitColumnSheetModel::expressions() const
{
    return splitColumnExpressions(m_item.column, m_separator, m_count, m_autoTrim);
}

void SplitColumnSheetModel::refreshPreview()
{
    // The counter goes up before any early return, so a result still on its way is dropped even
    // when this call finds nothing to preview.
    const uint64_t generation = ++m_generation;
    const std::shared_ptr<DataFrame> frame = m_document ? sheetFrame(*m_document, m_item.frameId) : nullptr;
    DocumentEngines* engines = m_document ? documentEngines(*m_document) : nullptr;
    std::shared_ptr<const AnalysisFrame> snapshot;
    if (frame && engines) {
        try {
            snapshot = std::make_shared<const AnalysisFrame>(*frame->flowDataFrame());
        } catch (const VornError&) {
            // A frame the engine cannot read yet has no preview.
        }
    }
    if (!snapshot) {
        // previewChanged is sent only if a preview was actually cleared, so repeated calls without
        // a frame stay silent.
        const bool had = m_preview != nullptr;
        m_preview.reset();
        setLoading(false);
        if (had)
            emit previewChanged();
        return;
    }
    std::vector<CustomColumnDefinition> definitions;
    for (const SplitColumnExpression& expression : expressions())
        definitions.push_back({expression.columnName, expression.expression});
    setLoading(true);
    // The model may be destroyed while the task runs. The guarded pointer becomes null then, and
    // it is tested only in the main-thread callback.
    QPointer<SplitColumnSheetModel> self(this);
    // The task gets its inputs by capture and does not read the model's settings, which the user
    // may change meanwhile.
    backgroundPool().start([self, generation, snapshot, definitions = std::move(definitions),
                                             engine = engines->engine(), limit = frame->recordLimit] {
        std::shared_ptr<const OldMaterializedFrame> result;
        try {
            result = previewCustomColumns(*engine, *snapshot, limit, definitions, 0, maxPreviewRows);
        } catch (const std::exception&) {
            // Nothing to show; the sheet says so.
        }
        postToMain([self, generation, result] {
            // A stale result must not touch the loading flag either, because the newer request is
            // still running and will clear it.
            if (!self || generation != self->m_generation)
                return;
            // After a failure the result is null, which removes the previous preview and still
            // ends the loading state.
            self->m_preview = result;
            self->setLoading(false);
            emit self->previewChanged();
        });
    });
}

void SplitColumnSheetModel::setLoading(bool loading)
{
    // Several refreshes in a row thus announce the start of loading once, not once per setting
    // change.
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged(loading);
}

bool SplitColumnSheetModel::apply()
{
    if (!m_document || !canSplit())
        return false;
    const std::shared_ptr<DataFrame> frame = sheetFrame(*m_document, m_item.frameId);
    if (frame)
        splitColumn(*frame, expressions());
    m_document->services().track(QStringLiteral("Split Columns"),
        {{QStringLiteral("delimiter"), QString::fromStdString(m_separator)}, {QStringLiteral("n_columns"), m_count},
            {QStringLiteral("auto_trim"), m_autoTrim}});
    return frame != nullptr;
}

} // namespace vorn
