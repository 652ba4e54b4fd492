/*
 * Shows at most one sheet at a time over the host widget, driven by the requests held in the
 * document's sheets manager. rebind() builds a table of rows, each wrapping one manager property
 * in closures that tell whether it is requested, for what, and how to reset it, and has the
 * manager's change signals call refresh(). refresh() keeps the current sheet while its request
 * stands, and otherwise opens the first requested row. When the user finishes a sheet, its row
 * resets the request.
 */
#include "VornTrevani/WindowViews/SheetPresenter.h"

#include "VornTrevani/ControlsViews/AlertSheet.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/WindowViews/ErrorSheets.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

namespace {

using Manager = DocumentSheetsManager;
constexpr int unbounded = QWIDGETSIZE_MAX;

// A row for an on/off request. Its identity is always empty, so a sheet on screen stays for as
// long as the flag does. The guarded pointer makes the row read as not requested once the manager
// has gone.
SheetPresenter::Row flag(const char* title, Manager& m, bool (Manager::*get)() const, void (Manager::*set)(bool))
{
    QPointer<Manager> manager(&m);
    return {QString::fromUtf8(title), [manager, get] { return manager && (manager->*get)(); },
            [] { return QString(); },
            [manager, set] {
                if (manager)
                    (manager->*set)(false);
            },
            {}, {}};
}

// Any state but none counts as requested, and the state's number is the identity: a move straight
// from one such state to another makes refresh() replace the sheet.
SheetPresenter::Row fileState(const char* title, Manager& m, ImportExportToFileSheetState (Manager::*get)() const,
                              void (Manager::*set)(ImportExportToFileSheetState))
{
    QPointer<Manager> manager(&m);
    return {QString::fromUtf8(title),
            [manager, get] { return manager && (manager->*get)() != ImportExportToFileSheetState::none; },
            [manager, get] { return manager ? QString::number(static_cast<int>((manager->*get)())) : QString(); },
            [manager, set] {
                if (manager)
                    (manager->*set)(ImportExportToFileSheetState::none);
            },
            {}, {}};
}

// The item's id is the identity, so a request for another item replaces the open sheet, while a
// change that keeps the id leaves it up. Sizes left out are empty, and makeSheet() then sets no
// limits.
template <class Item>
SheetPresenter::Row item(const char* title, Manager& m, const std::optional<Item>& (Manager::*get)() const,
                         void (Manager::*set)(std::optional<Item>), QSize minimum = {}, QSize maximum = {})
{
    QPointer<Manager> manager(&m);
    return {QString::fromUtf8(title), [manager, get] { return manager && (manager->*get)().has_value(); },
            [manager, get] {
                return manager && (manager->*get)() ? QString::fromStdString((manager->*get)()->id.toString())
                                                    : QString();
            },
            [manager, set] {
                if (manager)
                    (manager->*set)(std::nullopt);
            },
            minimum, maximum};
}

} // namespace

SheetPresenter::SheetPresenter(Document& document, QWidget* host)
    : QObject(host)
    , m_document(&document)
    , m_host(host)
{
    // The rows are bound to one manager, so they are built anew when the document replaces its
    // managers.
    connect(&document, &Document::managersReplaced, this, &SheetPresenter::rebind);
    rebind();
}

SheetPresenter::~SheetPresenter()
{
    // The sheet is a child of the host, not of the presenter, so it would stay on screen if the
    // presenter went first.
    if (m_sheet)
        m_sheet->deleteLater();
}

QString SheetPresenter::presentedRow() const
{
    return m_presentedRow ? m_rows.at(*m_presentedRow).title : QString();
}

void SheetPresenter::rebind()
{
    // Comes before the rows are cleared, because m_presentedRow is an index into them. The old
    // manager's request is not reset by this.
    close();
    QObject::disconnect(&m_connections, nullptr, nullptr, nullptr);
    delete m_alertSheet;
    delete m_errorSheets;
    m_alertSheet = nullptr;
    m_errorSheets = nullptr;
    m_rows.clear();
    m_manager = m_document ? m_document->sheetsManager() : nullptr;
    // Without a manager or a host the table stays empty, and refresh() finds nothing to show.
    if (!m_manager || !m_host)
        return;
    Manager& m = *m_manager;
    m_alertSheet = new AlertSheet(m, m_host);
    m_errorSheets = new ErrorSheets(*m_document, m_host);
    // The order is the priority: when several requests stand at once, refresh() opens the first
    // one listed here. A new row also needs its change signal watched below, or its request goes
    // unnoticed until another signal arrives.
    m_rows = {
        fileState("Import File", m, &Manager::sheetImportIsPresented, &Manager::setSheetImportIsPresented),
        flag("Export", m, &Manager::sheetExportIsPresented, &Manager::setSheetExportIsPresented),
        fileState("Export to File", m, &Manager::sheetExportToFileIsPresented, &Manager::setSheetExportToFileIsPresented),
        flag("Export to Athena", m, &Manager::sheetExportToAthenaIsPresented, &Manager::setSheetExportToAthenaIsPresented),
        flag("Export to BigQuery", m, &Manager::sheetExportToBigQueryIsPresented,
             &Manager::setSheetExportToBigQueryIsPresented),
        flag("Import from Athena", m, &Manager::sheetAthenaImportIsPresented, &Manager::setSheetAthenaImportIsPresented),
        flag("Import from BigQuery", m, &Manager::sheetBigQueryImportIsPresented,
             &Manager::setSheetBigQueryImportIsPresented),
        flag("Export to ClickHouse", m, &Manager::sheetExportToClickHouseIsPresented,
             &Manager::setSheetExportToClickHouseIsPresented),
        flag("Import from ClickHouse", m, &Manager::sheetClickHouseImportIsPresented,
             &Manager::setSheetClickHouseImportIsPresented),
        flag("Import from MotherDuck", m, &Manager::sheetMotherDuckImportIsPresented,
             &Manager::setSheetMotherDuckImportIsPresented),
        flag("Export to MotherDuck", m, &Manager::sheetExportToMotherDuckIsPresented,
             &Manager::setSheetExportToMotherDuckIsPresented),
        flag("Import from PostgreSQL", m, &Manager::sheetPostgresImportIsPresented,
             &Manager::setSheetPostgresImportIsPresented),
        flag("Export to PostgreSQL", m, &Manager::sheetExportToPostgresIsPresented,
             &Manager::setSheetExportToPostgresIsPresented),
        flag("Add Source", m, &Manager::sheetSourceImportIsPresented, &Manager::setSheetSourceImportIsPresented),
        flag("Go to Column", m, &Manager::sheetGoToColumnIsPresented, &Manager::setSheetGoToColumnIsPresented),
        item("Import Tables", m, &Manager::sheetImportTablesItem, &Manager::setSheetImportTablesItem),
        item("Merge Values", m, &Manager::sheetMergeValuesItem, &Manager::setSheetMergeValuesItem),
        item("Sort By", m, &Manager::sheetSortByItem, &Manager::setSheetSortByItem, QSize(800, 320),
             QSize(1500, 320)),
        item("Group By", m, &Manager::sheetGroupByItem, &Manager::setSheetGroupByItem, QSize(800, 800),
             QSize(1500, 1200)),
        item("Split Column", m, &Manager::sheetSplitColumnItem, &Manager::setSheetSplitColumnItem, QSize(600, 400),
             QSize(800, 800)),
        item("Insert Columns", m, &Manager::sheetInsertColumnsItem, &Manager::setSheetInsertColumnsItem),
        item("Union", m, &Manager::sheetUnionItem, &Manager::setSheetUnionItem),
        item("Join", m, &Manager::sheetJoinItem, &Manager::setSheetJoinItem),
        item("Impute Null Values", m, &Manager::sheetImputeNullValuesItem, &Manager::setSheetImputeNullValuesItem),
    };
    const auto watch = [this, &m](auto signal) {
        // Queued, so refresh() runs from the event loop after the code that made the change has
        // returned. Several changes made in one go are seen in their final state, and no sheet
        // opens or closes inside a setter.
        connect(&m, signal, &m_connections, [this] { refresh(); }, Qt::QueuedConnection);
    };
    watch(&Manager::sheetImportIsPresentedChanged);
    watch(&Manager::sheetExportIsPresentedChanged);
    watch(&Manager::sheetExportToFileIsPresentedChanged);
    watch(&Manager::sheetExportToAthenaIsPresentedChanged);
    watch(&Manager::sheetExportToBigQueryIsPresentedChanged);
    watch(&Manager::sheetAthenaImportIsPresentedChanged);
    watch(&Manager::sheetBigQueryImportIsPresentedChanged);
    watch(&Manager::sheetExportToClickHouseIsPresentedChanged);
    watch(&Manager::sheetClickHouseImportIsPresentedChanged);
    watch(&Manager::sheetMotherDuckImportIsPresentedChanged);
    watch(&Manager::sheetExportToMotherDuckIsPresentedChanged);
    watch(&Manager::sheetPostgresImportIsPresentedChanged);
    watch(&Manager::sheetExportToPostgresIsPresentedChanged);
    watch(&Manager::sheetSourceImportIsPresentedChanged);
    watch(&Manager::sheetGoToColumnIsPresentedChanged);
    watch(&Manager::sheetImportTablesItemChanged);
    watch(&Manager::sheetMergeValuesItemChanged);
    watch(&Manager::sheetSortByItemChanged);
    watch(&Manager::sheetGroupByItemChanged);
    watch(&Manager::sheetSplitColumnItemChanged);
    watch(&Manager::sheetInsertColumnsItemChanged);
    watch(&Manager::sheetUnionItemChanged);
    watch(&Manager::sheetJoinItemChanged);
    watch(&Manager::sheetImputeNullValuesItemChanged);
}

void SheetPresenter::close()
{
    if (!m_sheet)
        return;
    QDialog* sheet = m_sheet;
    m_sheet = nullptr;
    m_presentedRow.reset();
    // The finished handler is cut off before close(), so taking a sheet down from here does not
    // run its row's dismiss; only the user's own closing resets the request.
    sheet->disconnect(this);
    sheet->close();
    sheet->deleteLater();
}

void SheetPresenter::refresh()
{
    // The sheet on screen stays while its request does (and is the same item).
    if (m_presentedRow) {
        // A request that arrives while another sheet is up has to wait, even if its row comes
        // earlier in the table.
        const Row& row = m_rows.at(*m_presentedRow);
        if (row.isPresented() && row.identity() == m_presentedIdentity)
            return;
        // The request was withdrawn or now means something else. If "Join" shows item A and the
        // request changes to item B, the ids differ, A's sheet closes, and the loop opens B's
        // unless an earlier row is requested too.
        close();
    }
    for (size_t index = 0; index < m_rows.size(); ++index) {
        const Row& row = m_rows[index];
        if (!row.isPresented())
            continue;
        m_presentedRow = index;
        m_presentedIdentity = row.identity();
        m_sheet = makeSheet(row);
        // Copied, because rebind() clears m_rows and would leave a reference to the row dangling
        // in the handler.
        const auto dismiss = row.dismiss;
        QDialog* sheet = m_sheet;
        connect(sheet, &QDialog::finished, this, [this, sheet, dismiss] {
            if (m_sheet != sheet)
                return;
            // Cleared before dismiss runs, so that a refresh() brought on by the reset finds no
            // presented row and can open the next request.
            m_sheet = nullptr;
            m_presentedRow.reset();
            sheet->deleteLater();
            // Closing a sheet only resets its request.
            dismiss();
        });
        m_sheet->open();
        return;
    }
}

QDialog* SheetPresenter::makeSheet(const Row& row) const
{
    auto* sheet = new QDialog(m_host);
    sheet->setObjectName(QStringLiteral("Sheet"));
    sheet->setWindowTitle(row.title);
    sheet->setWindowModality(Qt::WindowModal);
    auto* title = new QLabel(row.title, sheet);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    auto* note = new QLabel(QObject::tr("This sheet is not available in this version yet."), sheet);
    note->setForegroundRole(QPalette::PlaceholderText);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, sheet);
    // The Close button has the reject role, so a click ends in reject(), which emits finished;
    // that is what leads to the row's dismiss in refresh().
    QObject::connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    auto* layout = new QVBoxLayout(sheet);
    layout->addWidget(title);
    layout->addWidget(note);
    layout->addStretch(1);
    layout->addWidget(buttons);
    // An empty minimum means no limits at all, even if a maximum is given; a minimum alone leaves
    // the sheet free to grow. "Sort By" has 800 by 320 and 1500 by 320, so only its width can
    // change.
    if (!row.minimumSize.isEmpty()) {
        sheet->setMinimumSize(row.minimumSize);
        sheet->setMaximumSize(row.maximumSize.isEmpty() ? QSize(unbounded, unbounded) : row.maximumSize);
    }
    return sheet;
}

} // namespace vorn
