/*
 * Builds the sheet that exports a frame to an Athena table and turns its fields into an export
 * configuration. The base class supplies the place row, preview and footer when this constructor
 * asks for them, and its cached table rows fill the catalog and database pickers. Edits of the
 * pickers, the table name or the S3 base path end in update(), which recomputes m_destination, the
 * path shown and whether Export is enabled. The base's exportFrame then reads m_destination
 * through the three overrides at the end.
 */
#include "VornTrevani/ExportViews/AthenaExportSheet.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Export/ExportDestinations.h"
#include "VornTrevani/ExportViews/ExportOptionsView.h"

#include <VornCore/Export/RemoteExportConfigs.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Sources/AthenaFlowSource.h>

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Names the columns in schema order for the options view. A null frame, a frame without state or a
// state without a schema gives an empty list.
QStringList schemaColumns(const DataFrame* frame)
{
    QStringList columns;
    if (frame && frame->state() && frame->state()->schema)
        for (const SchemaItem& column : frame->state()->schema->columns)
            columns.append(QString::fromStdString(column.name));
    return columns;
}

} // namespace

// The layout keeps the order of the calls, so the parts are added from top to bottom. The base
// reads `services` before the member initializer moves it away, because bases are initialized
// first.
AthenaExportSheet::AthenaExportSheet(const ExportToCloudItem& request, Document& document, CloudExportServices services,
    QWidget* parent)
    : CloudExportSheet(request, document, services, athenaAccountType, tr("Export to Amazon Athena"),
          QStringLiteral("Athena"), QStringLiteral("Athena"), parent)
    , m_services(std::move(services))
{
    setObjectName(QStringLiteral("ExportToAthenaSheet"));
    QVBoxLayout* layout = &column();
    QGridLayout& place = addPlaceRow(tr("Catalog"), tr("Database"), tr("Table Name"));
    m_tableName->setMinimumWidth(200);
    place.setColumnStretch(2, 1);

    layout->addWidget(fieldLabel(tr("S3 Base Path")));
    auto* base = new QHBoxLayout();
    m_s3Base = new QLineEdit(this);
    m_s3Base->setAccessibleName(tr("S3 Base Path"));
    m_s3Base->setPlaceholderText(tr("s3://some-bucket/"));
    m_chooseLocation = new QPushButton(tr("Choose location"), this);
    // Push buttons in a dialog are auto-default, so without this Return could open the folder
    // chooser instead of pressing the default button.
    m_chooseLocation->setAutoDefault(false);
    base->addWidget(m_s3Base, 1);
    base->addWidget(m_chooseLocation);
    layout->addLayout(base);
    layout->addWidget(fieldLabel(tr("Full S3 Path")));
    m_fullPath = new QLabel(this);
    m_fullPath->setAccessibleName(tr("Full S3 Path"));
    m_fullPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_fullPath->setForegroundRole(QPalette::PlaceholderText);
    m_fullPath->setAutoFillBackground(true);
    m_fullPath->setBackgroundRole(QPalette::Base);
    m_fullPath->setMargin(6);
    layout->addWidget(m_fullPath);

    addPreview(tr("Preview"), 180);

    layout->addWidget(makeCaption(tr("Options"), *this));
    // Stays empty while the frame has no known shape, which tells the options view that the row
    // count is unknown.
    std::optional<uint64_t> nRows;
    if (frame() && frame()->state() && frame()->state()->shape)
        nRows = frame()->state()->shape->nRows;
    // The view edits m_choices in place, so no signal is connected: exportConfig reads the format
    // when the export starts, and nothing in update() depends on it.
    m_options = new ExportOptionsView(m_choices, schemaColumns(frame().get()), nRows,
        {OutputFormat::parquet, OutputFormat::csv}, this);
    m_options->setMaximumWidth(300);
    layout->addWidget(m_options);
    addFooter();

    // The frame's own catalog and database when it reads an Athena table,
    // else the first of the cached ones.
    QString catalog;
    QString database;
    if (frame()) {
        // Only the first base source counts. The cast gives null for a source of another kind, and
        // both names then stay empty for the fallback below.
        const auto bases = frame()->flowDataFrame()->source().getBaseSources();
        if (!bases.empty())
            if (const auto* source = dynamic_cast<const AthenaFlowSource*>(bases.front().get())) {
                catalog = QString::fromStdString(source->catalog());
                database = QString::fromStdString(source->database());
            }
    }
    const std::vector<QString> catalogs = athenaCatalogs(rows());
    // Databases of all catalogs at first, so that the frame's own can be selected; catalogChanged
    // narrows the list when the chosen pair is in no cached row.
    const std::vector<QString> databases = athenaDatabases(rows(), std::nullopt);
    if (catalog.isEmpty() && !catalogs.empty())
        catalog = catalogs.front();
    if (database.isEmpty() && !databases.empty())
        database = databases.front();
    fill(*m_first, catalogs, catalog);
    fill(*m_second, databases, database);
    // Called by hand because fill blocks the picker's signals. It also runs update(), which gives
    // the footer and the path their first state.
    catalogChanged();

    connect(m_first, &QComboBox::currentIndexChanged, this, &AthenaExportSheet::catalogChanged);
    connect(m_second, &QComboBox::currentIndexChanged, this, &AthenaExportSheet::update);
    connect(m_tableName, &QLineEdit::textChanged, this, &AthenaExportSheet::update);
    connect(m_s3Base, &QLineEdit::textChanged, this, &AthenaExportSheet::update);
    connect(m_chooseLocation, &QPushButton::clicked, this, &AthenaExportSheet::chooseS3Location);
    resize(750, 560);
    keepLeastSheetSize(*this);
}

QLabel* AthenaExportSheet::fieldLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    QFont font = label->font();
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    return label;
}

void AthenaExportSheet::catalogChanged()
{
    // A database of the new catalog that is already chosen stays; otherwise
    // the catalog's own databases are offered.
    const QString catalog = chosenText(*m_first);
    const QString database = chosenText(*m_second);
    // One row must hold both names. With rows (A, x) and (B, y), switching from A to B while x is
    // chosen finds no match, so the picker is refilled with B's databases and y is chosen.
    const bool matches = std::any_of(rows().begin(), rows().end(), [&](const ExternalTableResult& row) {
        return fieldValue(row.result.data, u"catalog") == catalog && fieldValue(row.result.data, u"database") == database;
    });
    if (!matches && !catalog.isEmpty()) {
        const std::vector<QString> databases = athenaDatabases(rows(), catalog);
        // A catalog without cached databases leaves the picker as it was, since front() of an
        // empty list must not be read.
        if (!databases.empty())
            fill(*m_second, databases, databases.front());
    }
    update();
}

// Recomputes everything that depends on the fields. Without a frame the destination is cleared, so
// destinationTableName gives none and exportFrame stops there.
void AthenaExportSheet::update()
{
    if (!frame()) {
        m_destination.reset();
        m_fullPath->setText(tr("Full path will appear here"));
        footer().show(std::nullopt, false);
        return;
    }
    m_destination = athenaDestination(
        rows(), chosenText(*m_first), chosenText(*m_second), m_tableName->text(), m_s3Base->text());
    m_fullPath->setText(m_destination->s3Location.isEmpty() ? tr("Full path will appear here") : m_destination->s3Location);
    // Without a region (a cached row that names none) the engine cannot
    // reach the catalog: Export waits rather than closing on nothing.
    footer().show(athenaExportProblem(m_destination),
        !isAthenaExportDisabled(m_destination) && m_destination->region.has_value());
}

// Runs Qt's own folder dialog modally and gives the chosen folder, or an empty string when it is
// cancelled. It is the fallback when the services bring no chooseFolder.
QString AthenaExportSheet::chooseFolder(const QString& title, const QString& start)
{
    // One folder, new ones may be made there; the button says what it is for.
    QFileDialog dialog(this, title, start);
    // Set before the other properties, as Qt asks, since it decides which dialog they apply to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, tr("Select S3 Location"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

// Asks for a folder until one is accepted or the chooser is cancelled. A refused folder is
// explained in a warning, then the chooser opens again at the mounted folder. Cancelling leaves
// the base path unchanged.
void AthenaExportSheet::chooseS3Location()
{
    const std::optional<QString> root = m_services.s3Folder ? m_services.s3Folder() : std::nullopt;
    const QString title = tr("Select an S3 location to save your Athena table");
    for (;;) {
        const QString start = root.value_or(QString());
        const QString folder = m_services.chooseFolder ? m_services.chooseFolder(this, title, start) : chooseFolder(title, start);
        if (folder.isEmpty())
            return;
        QString refusal;
        QString suggestion;
        std::optional<QString> link;
        // The root is tested first because it has its own message. The second test also stores the
        // folder's S3 URL in `link`; without a mounted folder it refuses before trying to convert.
        if (isS3LocationRoot(folder, root, false)) {
            refusal = tr("You cannot save to the root S3 directory.");
            suggestion = tr("Please select a bucket or a folder in S3 to continue");
        } else if (!root || !(link = s3URLOfFolder(folder, *root))) {
            refusal = tr("The selected folder is not inside Amazon S3");
            suggestion = tr("Please select a valid S3 bucket or sub-folder to export to.");
        }
        // No refusal means that the second test ran and failed, so both `root` and `link` hold a
        // value here.
        if (refusal.isEmpty()) {
            // A changed text emits textChanged, which runs update() and so refreshes the full path
            // and the footer.
            m_s3Base->setText(*link);
            return;
        }
        QMessageBox box(QMessageBox::Warning, windowTitle(), refusal, QMessageBox::Ok, this);
        box.setInformativeText(suggestion);
        box.exec();
    }
}

std::optional<QString> AthenaExportSheet::destinationTableName() const
{
    return m_destination ? std::optional(m_destination->tableName) : std::nullopt;
}

// Sent along when the start of the export is reported. The region is an empty string when the
// destination has none.
QVariantMap AthenaExportSheet::exportedProperties() const
{
    return {{QStringLiteral("region"), m_destination ? m_destination->region.value_or(QString()) : QString()}};
}

// Needs m_destination to be set. exportFrame calls this after destinationTableName has given a
// name, which it does only with a destination.
DestinationExportConfigPtr AthenaExportSheet::exportConfig() const
{
    return std::make_shared<const AthenaExportConfig>(athenaExportConfig(*m_destination, m_choices.formatOptions()));
}

} // namespace vorn
