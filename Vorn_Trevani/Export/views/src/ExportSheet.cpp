/*
 * Lets the user pick a place for a frame, then either starts a file export itself or closes and
 * hands over to another sheet. A chosen item reaches selectDestination, which opens the file
 * dialog for the local disk and S3, or queues a request with the document's sheets manager for
 * cloud and database services. The frame is held by id and looked up again when needed, so the
 * code has to cope with it being gone. The file choices sit behind a shared pointer, which the
 * factory hands to each sheet it makes.
 */
#include "VornTrevani/ExportViews/ExportSheet.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Export/ExportDestinations.h"
#include "VornTrevani/Export/FrameExportStart.h"
#include "VornTrevani/ExportViews/ExportFileDialog.h"

#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Export/LocalExportConfig.h>
#include <VornCore/Preview/Schema.h>

#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

ExportSheet::ExportSheet(const ExportItem& request, Document& document, std::shared_ptr<FileExportChoices> choices,
    QWidget* parent, ExportSheetServices services)
    : QDialog(parent)
    , m_document(&document)
    , m_frameId(request.frameId)
    , m_choices(std::move(choices))
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("ExportSheet"));
    setWindowTitle(tr("Export"));
    // The destinations follow where the frame's data comes from, taken now.
    std::optional<FlowSourceLocation> location;
    // Without a frame the location stays empty, and the picker is built with no source to follow.
    if (const auto exported = frame())
        location = exported->flowDataFrame()->source().flowSourceLocation();
    SourcePickerEnvironment environment = m_services.picker;
    // Only fills a gap: a check the caller supplied wins. The lambda copies the folder function
    // instead of capturing this, and asks it on each call, so a folder mounted later counts too.
    if (!environment.isS3FolderMounted)
        environment.isS3FolderMounted = [s3Folder = m_services.s3Folder] { return s3Folder && s3Folder().has_value(); };
    m_view = new SourcePickerView(tr("Choose a location to export:"), location, std::move(environment), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(600, 400);
    connect(m_view, &SourcePickerView::cancelled, this, &QDialog::reject);
    connect(&m_view->picker(), &SourcePicker::chosen, this, &ExportSheet::selectDestination);
    // The request is built at the moment of the click, from the picker as it then stands. Without
    // a showExternalAccounts handler the click does nothing.
    connect(m_view, &SourcePickerView::connectAccountRequested, this, [this] {
        const ConnectAccountServices& accounts = m_services.connectAccount;
        if (accounts.showExternalAccounts)
            accounts.showExternalAccounts(m_view->picker().connectAccountRequest(accounts.accountsOfType));
    });
}

// Empty both when no folder service was supplied and when the service reports no folder, so
// callers need not tell the two apart.
std::optional<QString> ExportSheet::s3Folder() const
{
    return m_services.s3Folder ? m_services.s3Folder() : std::nullopt;
}

// Setting the title in the constructor already sends an event here, before the view exists, hence
// the test of m_view. The event still goes on to QDialog.
bool ExportSheet::event(QEvent* event)
{
    // Back from the settings window: an account connected there counts now.
    if (event->type() == QEvent::WindowActivate && m_view)
        m_view->picker().refresh();
    return QDialog::event(event);
}

void ExportSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // std::exchange sets the mark and returns its former value, so a sheet hidden and shown again
    // is tracked once. The mark is set even if the document is gone.
    if (!std::exchange(m_shownOnce, true) && m_document)
        m_document->services().track(QStringLiteral("Export Frame Screen"));
}

// Null when the document is gone, when the request named no frame, or when the id belongs to an
// item that is not a DataFrame.
std::shared_ptr<DataFrame> ExportSheet::frame() const
{
    if (!m_document || !m_frameId)
        return nullptr;
    return std::dynamic_pointer_cast<DataFrame>(m_document->item(*m_frameId));
}

void ExportSheet::selectDestination(const SourcePickerItem& item)
{
    // The file dialog opens without blocking, so another choice could arrive while it is up; that
    // choice is dropped rather than stacking a second dialog.
    if (m_fileDialog)
        return;
    switch (item.category) {
    case SourceCategory::local: openFileDialog(std::nullopt); return;
    case SourceCategory::awsS3: openFileDialog(s3Folder()); return;
    case SourceCategory::awsAthena:
        openDestinationSheet(std::make_shared<const ExportToCloudItem>(CloudDestination::athena, m_frameId));
        return;
    case SourceCategory::googleBigQuery:
        openDestinationSheet(std::make_shared<const ExportToCloudItem>(CloudDestination::bigQuery, m_frameId));
        return;
    case SourceCategory::clickhouse:
        openDestinationSheet(std::make_shared<const ExportToDatabaseItem>(DatabaseDestination::clickHouse, m_frameId));
        return;
    case SourceCategory::motherduck:
        openDestinationSheet(std::make_shared<const ExportToDatabaseItem>(DatabaseDestination::motherDuck, m_frameId));
        return;
    case SourceCategory::postgres:
        openDestinationSheet(std::make_shared<const ExportToDatabaseItem>(DatabaseDestination::postgres, m_frameId));
        return;
    case SourceCategory::googleCloudStorage:
    case SourceCategory::snowflake:
        // Never offered for export.
        return;
    }
}

// Closes this sheet first and makes the request on a later turn of the event loop, so the next
// sheet does not open from inside the click that is closing this one.
void ExportSheet::openDestinationSheet(SheetRequestPtr request)
{
    // The lambda carries its own guarded pointer and the request, and nothing of this sheet, which
    // may be deleted before the timer fires.
    QPointer<Document> document = m_document;
    accept();
    QTimer::singleShot(0, document.data(), [document, request = std::move(request)] {
        if (document)
            document->sheetsManager()->request(request);
    });
}

// With an S3 root the dialog is tied to it; without one it starts beside the frame's own file, if
// it reads any. Columns and row count come from the computed state, and what is not known yet
// stays empty.
void ExportSheet::openFileDialog(const std::optional<QString>& s3Root)
{
    const auto exported = frame();
    QStringList columns;
    std::optional<uint64_t> nRows;
    QString name = tr("My Data Frame");
    if (exported) {
        name = QString::fromStdString(exported->flowDataFrame()->name());
        if (const auto& state = exported->state()) {
            if (state->schema)
                for (const SchemaItem& column : state->schema->columns)
                    columns.append(QString::fromStdString(column.name));
            if (state->shape)
                nRows = state->shape->nRows;
        }
    }
    // Held weakly so the open dialog does not keep the frame alive. Once the frame is gone the
    // check answers false, as there is no source left to replace.
    std::weak_ptr<DataFrame> weak = exported;
    m_fileDialog = new ExportFileDialog(*m_choices, name, columns, nRows,
        [weak](const QString& path) {
            const auto frame = weak.lock();
            return frame && exportWouldReplaceSource(*frame->flowDataFrame(), path);
        },
        this);
    m_fileDialog->setAttribute(Qt::WA_DeleteOnClose);
    if (s3Root) {
        m_fileDialog->setS3Root(*s3Root);
    } else {
        // The folder of buckets holds no file, however the user reaches it.
        if (const std::optional<QString> mounted = s3Folder())
            m_fileDialog->keepFilesOutOfS3Root(*mounted);
        // Beside the file the frame reads, where the user put their data.
        if (exported)
            if (const std::vector<QString> read = localFilesRead(*exported->flowDataFrame()); !read.empty())
                m_fileDialog->setStartFolder(QFileInfo(read.front()).absolutePath());
    }
    // One screen for both file destinations, the local disk and S3.
    if (m_document)
        m_document->services().track(QStringLiteral("Export Frame to Local Screen"));
    // The dialog's result becomes the sheet's: cancelling it closes the whole sheet instead of
    // going back to the picker. The path is read and the export started before accept() closes the
    // sheet.
    connect(m_fileDialog, &QDialog::finished, this, [this](int result) {
        if (result == QDialog::Accepted && m_fileDialog)
            exportToFile(m_fileDialog->exportPath());
        if (result == QDialog::Accepted)
            accept();
        else
            reject();
    });
    m_fileDialog->open();
}

// Looks the frame up afresh, because it may have gone while the dialog was open. Without a frame,
// a document or a path nothing is tracked or started.
void ExportSheet::exportToFile(const QString& path)
{
    const auto exported = frame();
    if (!exported || !m_document || path.isEmpty())
        return;
    auto destination = std::make_shared<const LocalExportConfig>(
        FileUrl(QFileInfo(path).absoluteFilePath().toStdString()), m_choices->formatOptions());
    m_document->services().track(QStringLiteral("Frame Exported to Local"), m_choices->analyticsProperties());
    startFrameExport(exported->flowDataFrame(), std::move(destination), *m_document);
}

// The choices are created once here and captured, so they last from one sheet to the next. The
// services are copied into each sheet, because the returned function can be called many times.
std::function<QDialog*(const ExportItem&, Document&, QWidget*)> exportSheetFactory(ExportSheetServices services)
{
    auto choices = std::make_shared<FileExportChoices>();
    return [choices, services](const ExportItem& request, Document& document, QWidget* window) -> QDialog* {
        return new ExportSheet(request, document, choices, window, services);
    };
}

} // namespace vorn
