/*
 * Reads a short preview of one Excel sheet in the background and words its footer and overlay.
 * Each load starts a new process in the process manager, which makes earlier ones outdated. The
 * read runs as a work item and posts its result to the main thread, where it is published only if
 * its process is still current. Tables that cannot be read go the same way with an empty preview.
 */
#include "VornTrevani/Import/ImportTablePreview.h"

#include "VornTrevani/Controls/NumberDisplayFormatting.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/ProcessManager.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace vorn {

namespace {

struct PreviewTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ImportTablesViewer)
};

} // namespace

// Needs both preview and shape; if either is absent the footer says that nothing could be read.
QString importPreviewFooterText(const TablePreview& preview)
{
    if (!preview.preview || !preview.shape)
        return PreviewTexts::tr("Sheet is empty, or no data could be read...");
    const std::string locale = applicationLocaleName();
    return PreviewTexts::tr("%1 rows, %2 columns")
        .arg(formatGroupedInteger(preview.shape->nRows, locale), formatGroupedInteger(preview.shape->nColumns, locale));
}

// Loading is tested first because the previous preview stays in place during a new read. Nullopt
// means that no overlay covers the table.
std::optional<QString> importPreviewOverlayText(const TablePreview& preview, bool isLoading)
{
    if (isLoading)
        return PreviewTexts::tr("Loading...");
    if (!preview.preview || !preview.shape)
        return PreviewTexts::tr("Sheet is empty");
    if (preview.shape->nRows == 0)
        return PreviewTexts::tr("Sheet has no rows, only columns");
    return std::nullopt;
}

// The shape counts the whole sheet, while the preview stops at the limit, so the smaller number is
// what is visible. No shape means 0.
int64_t importPreviewRowsShown(const TablePreview& preview)
{
    if (!preview.shape)
        return 0;
    return std::min<int64_t>(int64_t(preview.shape->nRows), importPreviewRowLimit);
}

ImportTablePreviewLoader::ImportTablePreviewLoader(Document& document, QObject* parent)
    : QObject(parent)
    , m_document(&document)
    , m_processes(std::make_shared<ProcessManager>())
{
}

ImportTablePreviewLoader::~ImportTablePreviewLoader()
{
    // A read not started yet is dropped; one running finds the loader gone.
    m_processes->beginProcess();
}

// Can be called again before an earlier read ends: only the latest call gets published.
void ImportTablePreviewLoader::load(const TableToImport& table)
{
    m_isLoading = true;
    emit loadingChanged(true);
    const Uuid process = m_processes->beginProcess();
    const DocumentEngines* engines = m_document ? documentEngines(*m_document) : nullptr;
    // Anything but an Excel table with a path, read through a live engine, is answered with an
    // empty preview.
    if (table.source != ImportTablesItemSource::Excel || !table.url || !engines || !engines->engine()) {
        // Published on a later turn like a read, so the order of events is one.
        QPointer<ImportTablePreviewLoader> self(this);
        postToMain(this, [self, processes = m_processes, process] {
            if (self && processes->isCurrent(process))
                self->publish({});
        });
        return;
    }
    // A frame of its own for the preview; the pool thread is its only reader.
    auto frame = FlowDataFrame::make(Uuid::random(), table.title.toStdString(),
        AnyFlowSource(LocalFlowSource(FileUrl(QFileInfo(*table.url).absoluteFilePath().toStdString()), table.sourceOptions)));
    // The work item holds its own engine pointer and a copy of the credentials, so it never goes
    // back to the document from the pool thread.
    std::shared_ptr<PreviewEngine> engine = engines->engine();
    const ExternalCredentials credentials = engines->externalCredentials();
    QPointer<ImportTablePreviewLoader> self(this);
    const std::shared_ptr<ProcessManager> processes = m_processes;
    auto item = WorkItem::create([self, processes, process, frame, engine, credentials](const WorkItem& work) {
        TablePreview read;
        try {
            FrameShape shape = engine->getShape(*frame, credentials);
            // Tested between the two reads, so that an outdated request skips the second. Leaving
            // without publishing is fine here, as the newer load reports its own end.
            if (work.isCancelled() || !processes->isCurrent(process))
                return;
            read.preview = engine->getPreview(*frame, credentials, importPreviewRowLimit);
            read.shape = shape;
        } catch (const VornError&) {
            // Shown as a sheet that could not be read; nothing more to say.
            read = {};
        }
        postToMain([self, processes, process, read = std::move(read)]() mutable {
            // Asked again on the main thread, since another load may have begun after the read
            // finished.
            if (self && processes->isCurrent(process))
                self->publish(std::move(read));
        });
    });
    processes->run(item);
}

// The loading flag is cleared before either signal, so a slot that answers the loaded signal
// already sees the loader as idle.
void ImportTablePreviewLoader::publish(TablePreview preview)
{
    m_preview = std::move(preview);
    m_isLoading = false;
    emit loaded(m_preview);
    emit loadingChanged(false);
}

} // namespace vorn
