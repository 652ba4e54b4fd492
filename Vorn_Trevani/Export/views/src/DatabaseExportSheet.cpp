/*
 * Builds the one sheet used for PostgreSQL, ClickHouse and MotherDuck exports and starts the
 * export from it. The constructor takes server, SSL settings and proposed database from the
 * frame's source, and the offered places from the cached tables. Choosing a database runs
 * databaseChanged, which rebuilds m_tables and the schema picker; that and any other edit end in
 * validate(), which sets the footer's message and the Export button. exportFrame validates once
 * more, builds the destination's configuration, closes the sheet and starts the export.
 */
#include "VornTrevani/ExportViews/DatabaseExportSheet.h"

#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Export/FrameExportStart.h"
#include "VornTrevani/ExportViews/DestinationSheetParts.h"
#include "VornTrevani/ExportViews/FramePreviewTable.h"

#include <VornCore/Export/RemoteExportConfigs.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The destination's name in the analytics and its logo.
QString destinationName(DatabaseDestination destination)
{
    switch (destination) {
    case DatabaseDestination::postgres: return QStringLiteral("Postgres");
    case DatabaseDestination::clickHouse: return QStringLiteral("ClickHouse");
    case DatabaseDestination::motherDuck: return QStringLiteral("MotherDuck");
    }
    // Reached only by a value outside the enumerators; it gives an empty name.
    return {};
}

QString logoOf(DatabaseDestination destination)
{
    // The logo is the analytics name in lower case, so "ClickHouse" becomes "clickhouse". Changing
    // a name above changes the logo looked up too.
    return destinationName(destination).toLower();
}

QLabel* secondaryLabel(const QString& text, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setWordWrap(true);
    return label;
}

// What the ClickHouse sheet says of the table it makes: the MergeTree line
// with its "Engine Type" explained in a popover of the info button.
QWidget* mergeTreeNote(QWidget* parent)
{
    auto* note = new QWidget(parent);
    note->setObjectName(QStringLiteral("MergeTreeNote"));
    // The content is built inside the callback without a parent and handed back to the popover.
    // The callback ignores its bool argument.
    auto* info = new Popover(QStringLiteral("info.circle"), std::nullopt, [](bool) {
        auto* content = new QWidget;
        content->setFixedWidth(300);
        auto* column = new QVBoxLayout(content);
        column->setSpacing(8);
        auto* title = new QLabel(DatabaseExportSheet::tr("Engine Type"), content);
        QFont headline = title->font();
        headline.setPixelSize(13);
        headline.setWeight(QFont::DemiBold);
        title->setFont(headline);
        auto* body = new QLabel(DatabaseExportSheet::tr("MergeTree is ClickHouse's most universal and functional table "
                                                        "engine. Vorn Trevani only supports writing to MergeTree tables."),
            content);
        body->setObjectName(QStringLiteral("MergeTreeExplanation"));
        body->setWordWrap(true);
        column->addWidget(title);
        column->addWidget(body);
        return content;
    }, note);
    info->setObjectName(QStringLiteral("EngineTypeInfo"));
    info->button()->setAccessibleName(DatabaseExportSheet::tr("Engine Type"));
    info->button()->setToolTip(DatabaseExportSheet::tr("Engine Type"));
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(info, 0, Qt::AlignVCenter);
    row->addWidget(secondaryLabel(DatabaseExportSheet::tr("The exported table will be a MergeTree table."), 11, note), 1);
    return note;
}

void fill(QComboBox* picker, const std::vector<QString>& names, const std::optional<QString>& selected)
{
    // Clearing and adding items changes the current index. Blocked, these changes do not reach
    // databaseChanged or validate while the list is half filled, so the caller must run them
    // itself.
    const QSignalBlocker blocker(picker);
    picker->clear();
    for (const QString& name : names)
        picker->addItem(name, name);
    // Adding the first item to an empty picker selects it, so -1 is set explicitly when no name is
    // wanted. A name that is not in the list also ends as -1.
    picker->setCurrentIndex(selected ? picker->findData(*selected) : -1);
}

} // namespace

// Sets up the state first, then the widgets, then the proposed values, and connects the signals
// last. m_server stays empty for PostgreSQL and ClickHouse unless the frame comes from a server of
// that same kind; no databases are then listed and Export stays disabled.
DatabaseExportSheet::DatabaseExportSheet(const ExportToDatabaseItem& request, Document& document,
    const CachedTablesReader& readTables, QWidget* parent)
    : QDialog(parent)
    , m_destination(request.destination)
    , m_document(&document)
{
    const bool postgres = m_destination == DatabaseDestination::postgres;
    const bool motherDuck = m_destination == DatabaseDestination::motherDuck;
    // ClickHouse has databases but no schemas here: m_schema stays null for it, and the code below
    // tests for that.
    const bool hasSchemas = !(m_destination == DatabaseDestination::clickHouse);
    setObjectName(postgres ? QStringLiteral("ExportToPostgresSheet")
            : motherDuck   ? QStringLiteral("ExportToMotherDuckSheet")
                           : QStringLiteral("ExportToClickHouseSheet"));
    setWindowTitle(postgres ? tr("Export to Postgres") : motherDuck ? tr("Export to MotherDuck") : tr("Export to ClickHouse"));
    // MotherDuck is a service: every account's databases are offered.
    if (motherDuck)
        m_server = DatabaseServer{};
    if (request.frameId)
        m_frame = std::dynamic_pointer_cast<DataFrame>(document.item(*request.frameId));
    std::optional<QString> sourceDatabase;
    if (m_frame) {
        const auto bases = m_frame->flowDataFrame()->source().getBaseSources();
        if (!bases.empty()) {
            // A source counts only when it is of the kind this sheet exports to. A PostgreSQL
            // frame in the ClickHouse sheet sets neither server nor database.
            if (const auto* source = dynamic_cast<const PostgresFlowSource*>(bases.front().get()); source && postgres) {
                m_server = DatabaseServer{QString::fromStdString(source->host()), source->port()};
                m_sslMode = source->sslMode();
                sourceDatabase = QString::fromStdString(source->database());
            }
            if (const auto* source = dynamic_cast<const MotherDuckFlowSource*>(bases.front().get()); source && motherDuck) {
                sourceDatabase = QString::fromStdString(source->database());
                // Remembered for databaseChanged, which proposes this schema while the picker has
                // no choice yet.
                m_keptSchema = QString::fromStdString(source->schema());
            }
            if (const auto* source = dynamic_cast<const ClickHouseFlowSource*>(bases.front().get());
                source && m_destination == DatabaseDestination::clickHouse) {
                m_server = DatabaseServer{QString::fromStdString(source->host()), source->port()};
                m_useSsl = source->useSsl();
                sourceDatabase = QString::fromStdString(source->database());
            }
        }
    }
    if (readTables)
        if (auto rows = readTables(postgres ? QStringLiteral("Postgres")
                    : motherDuck            ? QStringLiteral("MotherDuck")
                                            : QStringLiteral("ClickHouse")))
            m_rows = std::move(*rows);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    addDestinationSheetHeader(*layout, windowTitle(), logoOf(m_destination), *this);

    auto* form = new QFormLayout();
    auto* heading = new QLabel(tr("Destination"), this);
    QFont headingFont = heading->font();
    headingFont.setWeight(QFont::DemiBold);
    heading->setFont(headingFont);
    form->addRow(heading);
    form->addRow(secondaryLabel(hasSchemas ? tr("Choose a database, schema, and provide a name for your table.")
                                           : tr("Choose a database and provide a name for your table."),
        11, this));
    m_database = new QComboBox(this);
    m_database->setAccessibleName(tr("Database"));
    form->addRow(tr("Database"), m_database);
    // The schema row is left out altogether for ClickHouse, so chosen(m_schema) later gives none
    // for it.
    if (hasSchemas) {
        m_schema = new QComboBox(this);
        m_schema->setAccessibleName(tr("Schema"));
        form->addRow(tr("Schema"), m_schema);
    }
    m_tableName = new QLineEdit(this);
    m_tableName->setAccessibleName(tr("Table Name"));
    form->addRow(tr("Table Name"), m_tableName);
    layout->addLayout(form);

    if (m_frame) {
        layout->addWidget(makeCaption(tr("Record Preview"), *this));
        m_preview = makeFramePreviewTable(*m_frame, ResultPreviewForm::wholeResult, this);
        // The frame may have no preview yet. The caption, the row count and the ClickHouse note do
        // not depend on it.
        if (m_preview) {
            m_preview->setMinimumHeight(250);
            layout->addWidget(m_preview, 1);
        }
        // The count as plain digits, as the engine counts it.
        if (m_frame->state() && m_frame->state()->shape)
            layout->addWidget(secondaryLabel(tr("Exporting %1 rows").arg(m_frame->state()->shape->nRows), 13, this));
        if (m_destination == DatabaseDestination::clickHouse)
            layout->addWidget(mergeTreeNote(this));
    }
    // The preview would take the spare height; without one a stretch does, and the footer stays at
    // the bottom.
    if (!m_preview)
        layout->addStretch();

    // Must come before databaseChanged() below, which ends in validate() and writes to this
    // footer.
    m_footer = addDestinationSheetFooter(*layout, *this);
    connect(m_footer.exportButton, &QPushButton::clicked, this, &DatabaseExportSheet::exportFrame);

    // The places of the frame's server; the frame's own database and name proposed.
    std::vector<QString> databases = m_server ? cachedDatabases(m_rows, *m_server) : std::vector<QString>{};
    // The frame's own database is offered even when the cache does not list it. With "alpha" and
    // "gamma" cached and "beta" as the source, the list becomes alpha, beta, gamma.
    if (sourceDatabase && std::find(databases.begin(), databases.end(), *sourceDatabase) == databases.end()) {
        databases.push_back(*sourceDatabase);
        std::sort(databases.begin(), databases.end());
    }
    // A frame from elsewhere starts MotherDuck's choice at the first database.
    if (motherDuck && !sourceDatabase && !databases.empty())
        sourceDatabase = databases.front();
    fill(m_database, databases, sourceDatabase);
    if (m_frame)
        m_tableName->setText(QString::fromStdString(m_frame->flowDataFrame()->name()));
    // The schema is the database's default one ("public" when it has it),
    // not necessarily the source's own.
    databaseChanged();

    // Connected after the first filling, so setting the proposed table name above does not run
    // validate() before the schemas are there.
    connect(m_database, &QComboBox::currentIndexChanged, this, &DatabaseExportSheet::databaseChanged);
    if (m_schema)
        connect(m_schema, &QComboBox::currentIndexChanged, this, &DatabaseExportSheet::validate);
    connect(m_tableName, &QLineEdit::textChanged, this, &DatabaseExportSheet::validate);
    validate();
    resize(750, 500);
    keepLeastSheetSize(*this);
    // Focus is set on the next turn of the event loop, with the field as context so that the call
    // is dropped if the field is gone.
    QTimer::singleShot(0, m_tableName, [field = m_tableName] { field->setFocus(); });
}

// None both for a missing picker (ClickHouse's schema) and for one without a choice, so callers
// need not tell the two apart.
std::optional<QString> DatabaseExportSheet::chosen(const QComboBox* picker) const
{
    if (!picker || picker->currentIndex() < 0)
        return std::nullopt;
    return picker->currentData().toString();
}

// Rebuilds m_tables for the chosen database, then the schema picker from its keys. m_tables must
// be replaced first, because both the default schema and validate() read it.
void DatabaseExportSheet::databaseChanged()
{
    const auto database = chosen(m_database);
    // Without a server or a database there are no places, so tables of an earlier choice must not
    // linger in the check.
    if (!m_server || !database) {
        m_tables.clear();
    } else if (m_destination != DatabaseDestination::clickHouse) {
        m_tables = cachedTablesByPlace(m_rows, *m_server, database);
    } else {
        // ClickHouse's tables are read for the whole server, without narrowing them to the chosen
        // database.
        m_tables = cachedTablesByPlace(m_rows, *m_server, std::nullopt);
    }
    if (m_schema) {
        std::vector<QString> schemas;
        for (const auto& [schema, tables] : m_tables)
            schemas.push_back(schema);
        // PostgreSQL takes the database's default schema ("public" when it
        // has it); MotherDuck keeps the chosen one (at first the frame's own)
        // while the database lists it.
        std::optional<QString> schema = defaultSchema(m_tables);
        if (m_destination == DatabaseDestination::motherDuck) {
            // Read before fill replaces the list, so it is still the schema chosen under the
            // previous database. If "analytics" was chosen and the new database lists "analytics"
            // and "main", "analytics" stays; if it lists just "main", the default schema is taken.
            const std::optional<QString> kept = m_schema->currentIndex() >= 0 ? chosen(m_schema) : m_keptSchema;
            if (kept && m_tables.count(*kept))
                schema = kept;
        }
        fill(m_schema, schemas, schema);
    }
    validate();
}

QString DatabaseExportSheet::problem() const
{
    return m_footer.problem->text();
}

// Writes the current problem and the state of Export to the footer. Besides acceptable fields,
// Export needs a frame and a server, so the button can be disabled without either being named in
// the arguments that choose the message.
void DatabaseExportSheet::validate()
{
    const auto database = chosen(m_database);
    const auto schema = chosen(m_schema);
    const QString name = m_tableName->text();
    m_footer.show(databaseExportProblem(m_destination, database, schema, name, m_tables),
        m_frame && m_server && !isDatabaseExportDisabled(m_destination, database, schema, name, m_tables));
}

void DatabaseExportSheet::exportFrame()
{
    validate();
    // The button's state carries the result of validate(), so this one test covers the frame, the
    // server and the fields. The dereferences below rely on it.
    if (!m_footer.exportButton->isEnabled() || !m_document)
        return;
    const std::string database = chosen(m_database)->toStdString();
    // Blanks around the typed name are dropped, so " orders " is exported as "orders".
    const std::string table = m_tableName->text().trimmed().toStdString();
    DestinationExportConfigPtr destination;
    if (m_destination == DatabaseDestination::postgres)
        destination = std::make_shared<const PostgresExportConfig>(m_server->host.toStdString(), uint16_t(m_server->port),
            m_sslMode, database, chosen(m_schema)->toStdString(), table);
    else if (m_destination == DatabaseDestination::motherDuck)
        // This version's engine has no MotherDuck: it answers with its own
        // "MotherDuck is not supported in this version", shown as the error sheet.
        destination = std::make_shared<const MotherDuckExportConfig>(database, chosen(m_schema)->toStdString(), table);
    else
        destination = std::make_shared<const ClickHouseExportConfig>(
            m_server->host.toStdString(), uint16_t(m_server->port), m_useSsl, database, table);
    // A local share of the frame and a guarded document pointer serve the calls after accept(),
    // which has closed the sheet by then.
    const auto frame = m_frame;
    QPointer<Document> document = m_document;
    accept();
    destinationExportStarted(*document, destinationName(m_destination));
    startFrameExport(frame->flowDataFrame(), std::move(destination), *document);
}

void DatabaseExportSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag is set on the first showing whatever happens, so showing the sheet again does not
    // report it a second time.
    if (!std::exchange(m_shownOnce, true) && m_document)
        destinationSheetShown(*m_document, destinationName(m_destination));
}

std::function<QDialog*(const ExportToDatabaseItem&, Document&, QWidget*)> databaseExportSheetFactory(
    CachedTablesReader readTables)
{
    // The reader is moved into the function and kept there, so each sheet made later reads the
    // cached tables afresh in its constructor.
    return [readTables = std::move(readTables)](const ExportToDatabaseItem& request, Document& document, QWidget* window) -> QDialog* {
        return new DatabaseExportSheet(request, document, readTables, window);
    };
}

} // namespace vorn
