#include "VornTrevani/ExportViews/AthenaExportSheet.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Export/ExportDestinations.h"
#include "VornTrevani/Export/FrameExportStart.h"
#include "VornTrevani/ExportViews/ExportOptionsView.h"
#include "VornTrevani/ExportViews/FramePreviewTable.h"

#include <VornCore/Export/RemoteExportConfigs.h>
#include <VornCore/Sources/AthenaFlowSource.h>

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>

namespace vorn {

namespace {

void fill(QComboBox* picker, const std::vector<QString>& names, const QString& selected)
{
    const QSignalBlocker blocker(picker);
    picker->clear();
    for (const QString& name : names)
        picker->addItem(name, name);
    picker->setCurrentIndex(picker->findData(selected));
}

QString chosenText(const QComboBox* picker)
{
    return picker->currentIndex() < 0 ? QString() : picker->currentData().toString();
}

QStringList schemaColumns(const DataFrame* frame)
{
    QStringList columns;
    if (frame && frame->state() && frame->state()->schema)
        for (const SchemaItem& column : frame->state()->schema->columns)
            columns.append(QString::fromStdString(column.name));
    return columns;
}

} // namespace

AthenaExportSheet::AthenaExportSheet(const ExportToCloudItem& request, Document& document, CloudExportServices services,
    QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("ExportToAthenaSheet"));
    setWindowTitle(tr("Export to Amazon Athena"));
    if (request.frameId)
        m_frame = std::dynamic_pointer_cast<DataFrame>(document.item(*request.frameId));
    if (m_services.readTables)
        if (auto rows = m_services.readTables(QString::fromUtf8(athenaAccountType)))
            m_rows = std::move(*rows);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    addDestinationSheetHeader(*layout, windowTitle(), *this);
    layout->addWidget(makeCaption(tr("Destination"), *this));

    auto* place = new QGridLayout();
    place->setHorizontalSpacing(16);
    m_catalog = new QComboBox(this);
    m_catalog->setAccessibleName(tr("Catalog"));
    m_database = new QComboBox(this);
    m_database->setAccessibleName(tr("Database"));
    m_tableName = new QLineEdit(this);
    m_tableName->setAccessibleName(tr("Table Name"));
    m_tableName->setPlaceholderText(tr("Table Name"));
    m_tableName->setMinimumWidth(200);
    place->addWidget(new QLabel(tr("Catalog"), this), 0, 0);
    place->addWidget(new QLabel(tr("Database"), this), 0, 1);
    place->addWidget(new QLabel(tr("Table Name"), this), 0, 2);
    place->addWidget(m_catalog, 1, 0);
    place->addWidget(m_database, 1, 1);
    place->addWidget(m_tableName, 1, 2);
    place->setColumnStretch(2, 1);
    layout->addLayout(place);

    layout->addWidget(new QLabel(tr("S3 Base Path"), this));
    auto* base = new QHBoxLayout();
    m_s3Base = new QLineEdit(this);
    m_s3Base->setAccessibleName(tr("S3 Base Path"));
    m_s3Base->setPlaceholderText(tr("s3://some-bucket/"));
    m_chooseLocation = new QPushButton(tr("Choose location"), this);
    m_chooseLocation->setAutoDefault(false);
    base->addWidget(m_s3Base, 1);
    base->addWidget(m_chooseLocation);
    layout->addLayout(base);
    layout->addWidget(new QLabel(tr("Full S3 Path"), this));
    m_fullPath = new QLabel(this);
    m_fullPath->setAccessibleName(tr("Full S3 Path"));
    m_fullPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fullPath->setForegroundRole(QPalette::PlaceholderText);
    m_fullPath->setAutoFillBackground(true);
    m_fullPath->setBackgroundRole(QPalette::Base);
    m_fullPath->setMargin(6);
    layout->addWidget(m_fullPath);

    if (m_frame) {
        m_preview = makeFramePreviewTable(*m_frame, ResultPreviewForm::firstRows, this);
        if (m_preview) {
            layout->addWidget(makeCaption(tr("Preview"), *this));
            m_preview->setMinimumHeight(180);
            layout->addWidget(m_preview, 1);
        }
    }

    layout->addWidget(makeCaption(tr("Options"), *this));
    std::optional<uint64_t> nRows;
    if (m_frame && m_frame->state() && m_frame->state()->shape)
        nRows = m_frame->state()->shape->nRows;
    m_options = new ExportOptionsView(m_choices, schemaColumns(m_frame.get()), nRows,
        {OutputFormat::parquet, OutputFormat::csv}, this);
    m_options->setMaximumWidth(300);
    layout->addWidget(m_options);
    if (!m_preview)
        layout->addStretch();

    m_footer = addDestinationSheetFooter(*layout, *this);
    connect(m_footer.exportButton, &QPushButton::clicked, this, &AthenaExportSheet::exportFrame);

    // The frame's own catalog and database when it reads an Athena table,
    // else the first of the cached ones.
    QString catalog;
    QString database;
    if (m_frame) {
        m_tableName->setText(QString::fromStdString(m_frame->flowDataFrame()->name()));
        const auto bases = m_frame->flowDataFrame()->source().getBaseSources();
        if (!bases.empty())
            if (const auto* source = dynamic_cast<const AthenaFlowSource*>(bases.front().get())) {
                catalog = QString::fromStdString(source->catalog());
                database = QString::fromStdString(source->database());
            }
    }
    const std::vector<QString> catalogs = athenaCatalogs(m_rows);
    const std::vector<QString> databases = athenaDatabases(m_rows, std::nullopt);
    if (catalog.isEmpty() && !catalogs.empty())
        catalog = catalogs.front();
    if (database.isEmpty() && !databases.empty())
        database = databases.front();
    fill(m_catalog, catalogs, catalog);
    fill(m_database, databases, database);
    catalogChanged();

    connect(m_catalog, &QComboBox::currentIndexChanged, this, &AthenaExportSheet::catalogChanged);
    connect(m_database, &QComboBox::currentIndexChanged, this, &AthenaExportSheet::update);
    connect(m_tableName, &QLineEdit::textChanged, this, &AthenaExportSheet::update);
    connect(m_s3Base, &QLineEdit::textChanged, this, &AthenaExportSheet::update);
    connect(m_chooseLocation, &QPushButton::clicked, this, &AthenaExportSheet::chooseS3Location);
    resize(750, 560);
    QTimer::singleShot(0, m_tableName, [field = m_tableName] { field->setFocus(); });
}

QString AthenaExportSheet::problem() const
{
    return m_footer.problem->text();
}

void AthenaExportSheet::catalogChanged()
{
    // A database of the new catalog that is already chosen stays; otherwise
    // the catalog's own databases are offered.
    const QString catalog = chosenText(m_catalog);
    const QString database = chosenText(m_database);
    const bool matches = std::any_of(m_rows.begin(), m_rows.end(), [&](const ExternalTableResult& row) {
        return fieldValue(row.result.data, u"catalog") == catalog && fieldValue(row.result.data, u"database") == database;
    });
    if (!matches && !catalog.isEmpty()) {
        const std::vector<QString> databases = athenaDatabases(m_rows, catalog);
        if (!databases.empty())
            fill(m_database, databases, databases.front());
    }
    update();
}

void AthenaExportSheet::update()
{
    if (!m_frame) {
        m_destination.reset();
        m_fullPath->setText(tr("Full path will appear here"));
        m_footer.show(std::nullopt, false);
        return;
    }
    m_destination = athenaDestination(
        m_rows, chosenText(m_catalog), chosenText(m_database), m_tableName->text(), m_s3Base->text());
    m_fullPath->setText(m_destination->s3Location.isEmpty() ? tr("Full path will appear here") : m_destination->s3Location);
    const auto message = athenaExportProblem(m_destination);
    m_footer.show(message, m_destination->region.has_value());
}

void AthenaExportSheet::chooseS3Location()
{
    const std::optional<QString> root = m_services.s3Folder ? m_services.s3Folder() : std::nullopt;
    const QString title = tr("Select an S3 location to save your Athena table");
    for (;;) {
        const QString start = root.value_or(QString());
        const QString folder = m_services.chooseFolder
            ? m_services.chooseFolder(this, title, start)
            : QFileDialog::getExistingDirectory(this, title, start, QFileDialog::DontUseNativeDialog);
        if (folder.isEmpty())
            return;
        QString refusal;
        QString suggestion;
        std::optional<QString> link;
        if (isS3LocationRoot(folder, root, false)) {
            refusal = tr("You cannot save to the root S3 directory.");
            suggestion = tr("Please select a bucket or a folder in S3 to continue");
        } else if (!root || !(link = s3URLOfFolder(folder, *root))) {
            refusal = tr("The selected folder is not inside Amazon S3");
            suggestion = tr("Please select a valid S3 bucket or sub-folder to export to.");
        }
        if (refusal.isEmpty()) {
            m_s3Base->setText(*link);
            return;
        }
        QMessageBox box(QMessageBox::Warning, windowTitle(), refusal, QMessageBox::Ok, this);
        box.setInformativeText(suggestion);
        box.exec();
    }
}

void AthenaExportSheet::exportFrame()
{
    update();
    if (!m_footer.exportButton->isEnabled() || !m_document || !m_destination) {
        std::cout << "Missing data: " << (m_destination ? m_destination->tableName.toStdString() : "no destination")
                  << std::endl;
        return;
    }
    accept();
    auto config = std::make_shared<const AthenaExportConfig>(athenaExportConfig(*m_destination, m_choices.formatOptions()));
    startFrameExport(m_frame->flowDataFrame(), std::move(config), *m_document);
}

} // namespace vorn
