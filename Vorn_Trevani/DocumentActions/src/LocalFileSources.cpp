#include "VornTrevani/DocumentActions/LocalFileSources.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/DocumentSourcesManager.h"
#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/DocumentActions/ItemTabs.h"
#include "VornTrevani/DocumentActions/LocalFileCheck.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/WorkGroup.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace vorn {

namespace {

// Files that cannot be added, as (path, reason) pairs.
using RefusedFiles = QList<std::pair<QString, QString>>;

// What the check of one file found, handed from its pool thread to the main thread.
struct Skipped {};
struct Refused {
    QString reason;
};
struct Workbook {
    std::vector<std::string> sheets;
};
struct WorkbookUnreadable {
    QString error;
};
using FileOutcome = std::variant<Skipped, Refused, Workbook, WorkbookUnreadable, AnyFlowSource>;

// The state shared by the files of one call; touched on the main thread only.
struct Batch {
    QPointer<Document> document;
    // Where the next frame wants to go, and where the frames went.
    QRectF placement;
    std::vector<QRectF> placed;
    bool placedOnCanvas = false;
    std::vector<ImportTablesExcelData> workbooks;
    RefusedFiles refused;
    FrameAdded onFrameAdded;
    WorkGroup::Ptr group = WorkGroup::create();
    // Each file's outcome at the file's place in the call. The checks run
    // side by side and end in any order; the outcomes are applied in the
    // order the files were given, each as soon as those before it are, so
    // the frames of a drop come (and are placed) in the user's order.
    QStringList paths;
    std::vector<std::optional<FileOutcome>> arrived;
    size_t nextToApply = 0;
};

// Pool thread: classifies and checks one file; lists a workbook's sheets.
FileOutcome examine(const QString& path, const std::shared_ptr<PreviewEngine>& engine)
{
    const LocalFileCheck check = checkLocalFile(path);
    if (check.kind == OpenableFileKind::project || check.kind == OpenableFileKind::connectionFile)
        return Skipped{};
    if (check.refusal)
        return Refused{*check.refusal};
    const FileUrl url(QFileInfo(path).absoluteFilePath().toStdString());
    if (check.kind == OpenableFileKind::excel) {
        if (!engine)
            return WorkbookUnreadable{QStringLiteral("the document has no engine")};
        try {
            std::vector<std::string> sheets = engine->getExcelSheets(url);
            // Nothing to import: said in the alert, not an empty sheet.
            if (sheets.empty())
                return Refused{QCoreApplication::translate("LocalFileSources", "The workbook has no sheet that can be read.")};
            return Workbook{std::move(sheets)};
        } catch (const VornError& error) {
            return WorkbookUnreadable{QString::fromUtf8(error.what())};
        }
    }
    return AnyFlowSource(LocalFlowSource(Uuid::random(), url));
}

// The batch's next place: the first frame goes where the batch starts; each
// next one wants to go 50 points right and down of the one before, and is
// moved clear of the cards there (those of the batch too), so that frames
// added together never cover each other.
QRectF nextPlace(const Batch& batch, const Document& document)
{
    const DocumentCanvas* canvas = document.canvas();
    return canvas && !batch.placed.empty() ? canvas->clearRect(batch.placement, batch.placed) : batch.placement;
}

// Main thread: one data file becomes a frame at the batch's next place.
void addFrame(Batch& batch, Document& document, const AnyFlowSource& source, const QString& path)
{
    const QRectF place = nextPlace(batch, document);
    const std::shared_ptr<DataFrame> frame = document.itemsManager()->createFrame(source, place);
    if (!frame)
        return;
    // Each file's frame lands in front of everything there is when it arrives.
    frame->setZOrder(document.nextZOrder());
    batch.placed.push_back(place);
    batch.placement = place.translated(50, 50);
    document.sourcesManager()->addUsedSource(source);
    document.itemsManager()->addItem({frame}, true);
    openItemsInTabs(document, {frame}, batch.placedOnCanvas);
    if (batch.onFrameAdded)
        batch.onFrameAdded(document, frame, path);
}

void apply(Batch& batch, const QString& path, FileOutcome outcome)
{
    Document* document = batch.document.data();
    if (!document)
        return;
    if (auto* source = std::get_if<AnyFlowSource>(&outcome))
        addFrame(batch, *document, *source, path);
    else if (auto* workbook = std::get_if<Workbook>(&outcome))
        batch.workbooks.push_back({QFileInfo(path).absoluteFilePath(), std::move(workbook->sheets)});
    else if (const auto* unreadable = std::get_if<WorkbookUnreadable>(&outcome))
        document->services().capture(QStringLiteral("The sheets of a workbook could not be listed: ") + unreadable->error);
    else if (const auto* refused = std::get_if<Refused>(&outcome))
        batch.refused.append({path, refused->reason});
}

// Applies the outcomes that have arrived, in the files' order, up to the
// first one still being checked.
void applyArrived(Batch& batch)
{
    while (batch.nextToApply < batch.arrived.size() && batch.arrived[batch.nextToApply]) {
        const size_t at = batch.nextToApply++;
        FileOutcome outcome = std::move(*batch.arrived[at]);
        batch.arrived[at].reset();
        apply(batch, batch.paths[qsizetype(at)], std::move(outcome));
    }
}

// Asks the document's window for the table-import sheet of `workbooks`, whose
// frames go to `location` on the canvas. A window without that sheet cannot
// import them: each is added to `refused` ("Workbooks cannot be imported in
// this version.") for the alert.
void requestTableImport(Document& document, std::vector<ImportTablesExcelData> workbooks,
    std::optional<QPointF> location, RefusedFiles& refused)
{
    DocumentSheetsManager& sheets = *document.sheetsManager();
    if (!sheets.canPresent<ImportTablesItem>()) {
        for (const ImportTablesExcelData& workbook : workbooks)
            refused.append({workbook.path, QCoreApplication::translate("LocalFileSources",
                                               "Workbooks cannot be imported in this version.")});
        return;
    }
    ImportTablesItem request;
    request.source = ImportTablesItemSource::Excel;
    request.location = location;
    request.excelItems = std::move(workbooks);
    sheets.request(std::move(request));
}

// Lists `refused` in one alert of the document's window; nothing when empty.
void alertRefusedFiles(Document& document, const RefusedFiles& refused)
{
    if (refused.isEmpty())
        return;
    const RefusedFilesMessage message = refusedFilesMessage(refused);
    document.sheetsManager()->request(SheetAlertItem(message.title.toStdString(), message.message.toStdString()));
}

// Main thread, once every file is done.
void finish(const Batch& batch)
{
    Document* document = batch.document.data();
    if (!document)
        return;
    RefusedFiles refused = batch.refused;
    if (!batch.workbooks.empty())
        requestTableImport(*document, batch.workbooks, nextPlace(batch, *document).topLeft(), refused);
    alertRefusedFiles(*document, refused);
}

} // namespace

void addLocalFileSources(Document& document, const QStringList& paths, std::optional<QPointF> location,
    FrameAdded onFrameAdded)
{
    auto batch = std::make_shared<Batch>();
    batch->document = &document;
    batch->onFrameAdded = std::move(onFrameAdded);
    if (const DocumentCanvas* canvas = document.canvas())
        batch->placement = canvas->visibleContentRect();
    if (location) {
        batch->placement.moveTopLeft(*location);
        batch->placedOnCanvas = true;
    }
    const DocumentEngines* engines = documentEngines(document);
    const std::shared_ptr<PreviewEngine> engine = engines ? engines->engine() : nullptr;
    batch->paths = paths;
    batch->arrived.resize(static_cast<size_t>(paths.size()));
    for (qsizetype at = 0; at < paths.size(); ++at) {
        const QString& path = paths[at];
        batch->group->enter();
        backgroundPool().start([batch, path, at, engine] {
            FileOutcome outcome = examine(path, engine);
            // Every file leaves the group on the main thread, whatever became of it.
            postToMain([batch, at, outcome = std::move(outcome)]() mutable {
                batch->arrived[static_cast<size_t>(at)].emplace(std::move(outcome));
                applyArrived(*batch);
                batch->group->leave();
            });
        });
    }
    batch->group->notify(nullptr, [batch] { finish(*batch); });
}

const QStringList& supportedFileExtensions()
{
    static const QStringList extensions = [] {
        QStringList list;
        for (const std::string& extension : supportedDataFileExtensions())
            list.append(QString::fromStdString(extension));
        return list;
    }();
    return extensions;
}

bool isSupportedDataFile(const QString& path)
{
    return supportedDataFileExtensions().count(QFileInfo(path).suffix().toLower().toStdString()) > 0;
}

} // namespace vorn
