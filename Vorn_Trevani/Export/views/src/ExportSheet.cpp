#include "VornTrevani/ExportViews/ExportSheet.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Export/FrameExportStart.h"
#include "VornTrevani/ExportViews/ExportFileDialog.h"

#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Export/LocalExportConfig.h>
#include <VornCore/Preview/Schema.h>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int destinationRole = Qt::UserRole + 1;

// The source picker's kind of a destination tile.
SourceCategory categoryOf(ExportDestination destination)
{
    switch (destination) {
    case ExportDestination::local: return SourceCategory::local;
    case ExportDestination::awsS3: return SourceCategory::awsS3;
    case ExportDestination::awsAthena: return SourceCategory::awsAthena;
    case ExportDestination::googleBigQuery: return SourceCategory::googleBigQuery;
    case ExportDestination::clickhouse: return SourceCategory::clickhouse;
    case ExportDestination::motherduck: return SourceCategory::motherduck;
    case ExportDestination::postgres: return SourceCategory::postgres;
    }
    return SourceCategory::local;
}

} // namespace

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
    if (const auto exported = frame())
        m_location = exported->flowDataFrame()->source().flowSourceLocation();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Choose a location to export:"), this));
    m_tiles = new QListWidget(this);
    m_tiles->setAccessibleName(tr("Destinations"));
    m_tiles->setViewMode(QListView::IconMode);
    m_tiles->setMovement(QListView::Static);
    m_tiles->setResizeMode(QListView::Adjust);
    m_tiles->setGridSize(QSize(140, 70));
    m_tiles->setSpacing(6);
    m_tiles->setWordWrap(true);
    for (ExportDestination destination : exportDestinations(m_location)) {
        auto* tile = new QListWidgetItem(exportDestinationTitle(destination), m_tiles);
        tile->setData(destinationRole, int(destination));
        tile->setTextAlignment(Qt::AlignCenter);
    }
    // The picker's rule for what each tile may do, over the stored accounts.
    SourcePickerEnvironment environment;
    environment.fetchAccounts = m_services.accounts;
    environment.isS3FolderMounted = [services = m_services] { return services.s3Folder && services.s3Folder().has_value(); };
    m_picker = new SourcePicker(m_location, std::move(environment), this);
    layout->addWidget(m_tiles, 1);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("ExportDestinationMessage"));
    m_message->setWordWrap(true);
    m_message->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_message);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Cancel);
    m_next = buttons->addButton(tr("Next"), QDialogButtonBox::AcceptRole);
    m_next->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_next, &QPushButton::clicked, this, [this] { confirm(true); });
    connect(m_tiles, &QListWidget::itemActivated, this, [this] { confirm(false); });
    connect(m_tiles, &QListWidget::currentItemChanged, this, &ExportSheet::showAvailability);

    // The tile last confirmed for frames of this location, else the first usable one.
    const auto remembered
        = exportDestinationFromRawValue(QSettings().value(lastSelectedDestinationKey(m_location)).toString());
    QListWidgetItem* preselected = nullptr;
    for (int row = 0; row < m_tiles->count(); ++row) {
        QListWidgetItem* tile = m_tiles->item(row);
        if (!preselected)
            preselected = tile;
        if (remembered && ExportDestination(tile->data(destinationRole).toInt()) == *remembered) {
            preselected = tile;
            break;
        }
    }
    m_tiles->setCurrentItem(preselected);
    showAvailability();
    resize(600, 400);
    QTimer::singleShot(0, m_tiles, qOverload<>(&QWidget::setFocus));
}

std::optional<QString> ExportSheet::s3Folder() const
{
    return m_services.s3Folder ? m_services.s3Folder() : std::nullopt;
}

bool ExportSheet::canConfirm() const
{
    const auto destination = selectedDestination();
    return destination && m_picker->availability(categoryOf(*destination)).choosable;
}

QString ExportSheet::unavailableMessage() const
{
    const auto destination = selectedDestination();
    return destination ? m_picker->availability(categoryOf(*destination)).message : QString();
}

void ExportSheet::showAvailability()
{
    const QString message = unavailableMessage();
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    m_next->setEnabled(canConfirm());
}

bool ExportSheet::event(QEvent* event)
{
    // Back from the settings window: an account connected there counts now.
    if (event->type() == QEvent::WindowActivate && m_picker) {
        m_picker->refresh();
        showAvailability();
    }
    return QDialog::event(event);
}

std::shared_ptr<DataFrame> ExportSheet::frame() const
{
    if (!m_document || !m_frameId)
        return nullptr;
    return std::dynamic_pointer_cast<DataFrame>(m_document->item(*m_frameId));
}

std::optional<ExportDestination> ExportSheet::selectedDestination() const
{
    const QListWidgetItem* tile = m_tiles->currentItem();
    if (!tile)
        return std::nullopt;
    return ExportDestination(tile->data(destinationRole).toInt());
}

void ExportSheet::confirm(bool remember)
{
    const auto destination = selectedDestination();
    if (!destination || m_fileDialog || !canConfirm())
        return;
    if (remember)
        QSettings().setValue(lastSelectedDestinationKey(m_location), exportDestinationRawValue(*destination));
    switch (*destination) {
    case ExportDestination::local: openFileDialog(std::nullopt); return;
    case ExportDestination::awsS3: openFileDialog(s3Folder()); return;
    case ExportDestination::postgres:
    case ExportDestination::clickhouse:
    case ExportDestination::motherduck: {
        // This sheet goes first; the destination's sheet follows it.
        const auto database = *destination == ExportDestination::postgres ? DatabaseDestination::postgres
            : *destination == ExportDestination::clickhouse                 ? DatabaseDestination::clickHouse
                                                                            : DatabaseDestination::motherDuck;
        QPointer<Document> document = m_document;
        const std::optional<Uuid> frameId = m_frameId;
        accept();
        QTimer::singleShot(0, document, [document, database, frameId] {
            if (document)
                document->sheetsManager()->request(ExportToDatabaseItem(database, frameId));
        });
        return;
    }
    case ExportDestination::awsAthena:
    case ExportDestination::googleBigQuery: {
        const auto cloud = *destination == ExportDestination::awsAthena ? CloudDestination::athena
                                                                        : CloudDestination::bigQuery;
        QPointer<Document> document = m_document;
        const std::optional<Uuid> frameId = m_frameId;
        accept();
        QTimer::singleShot(0, document, [document, cloud, frameId] {
            if (document)
                document->sheetsManager()->request(ExportToCloudItem(cloud, frameId));
        });
        return;
    }
    }
}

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
    std::weak_ptr<DataFrame> weak = exported;
    m_fileDialog = new ExportFileDialog(*m_choices, name, columns, nRows,
        [weak](const QString& path) {
            const auto frame = weak.lock();
            return frame && exportWouldReplaceSource(*frame->flowDataFrame(), path);
        },
        this);
    m_fileDialog->setAttribute(Qt::WA_DeleteOnClose);
    if (s3Root)
        m_fileDialog->setS3Root(*s3Root);
    else if (exported)
        // Beside the file the frame reads, where the user put their data.
        if (const std::vector<QString> read = localFilesRead(*exported->flowDataFrame()); !read.empty())
            m_fileDialog->setStartFolder(QFileInfo(read.front()).absolutePath());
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

void ExportSheet::exportToFile(const QString& path)
{
    const auto exported = frame();
    if (!exported || !m_document || path.isEmpty())
        return;
    auto destination = std::make_shared<const LocalExportConfig>(
        FileUrl(QFileInfo(path).absoluteFilePath().toStdString()), m_choices->formatOptions());
    startFrameExport(exported->flowDataFrame(), std::move(destination), *m_document);
}

std::function<QDialog*(const ExportItem&, Document&, QWidget*)> exportSheetFactory(ExportSheetServices services)
{
    auto choices = std::make_shared<FileExportChoices>();
    return [choices, services](const ExportItem& request, Document& document, QWidget* window) -> QDialog* {
        return new ExportSheet(request, document, choices, window, services);
    };
}

} // namespace vorn
