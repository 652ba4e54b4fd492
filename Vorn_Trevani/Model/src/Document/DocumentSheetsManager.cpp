/*
 * Holds which sheets are requested, as flags, states and optional items, and announces changes
 * with signals. Flag and state setters store and emit only when the value differs, while item
 * setters store and emit on each call, also when clearing with nullopt. Alerts can arrive from
 * elsewhere too: the constructor subscribes to the showAlert notification, whose handler turns the
 * payload into a SheetAlertItem and posts the change to the main thread. No setter clears another
 * sheet's value; isPresentingSheet combines the values it lists into one answer.
 */
#include "VornTrevani/Document/DocumentSheetsManager.h"

#include "VornTrevani/App/MainThread.h"
#include "VornTrevani/App/NotificationCenter.h"
#include "VornTrevani/App/NotificationNames.h"
#include "VornTrevani/Document/Document.h"

#include <utility>

namespace vorn {

DocumentSheetsManager::DocumentSheetsManager(QObject* parent)
    : QObject(parent)
{
    // The returned handle is kept for the destructor, which unsubscribes with it. The callback
    // captures this, so the subscription must not outlive the object.
    m_showAlertObserver = NotificationCenter::shared().addObserver(
        NotificationNames::showAlert(), this, [this](const Notification& notification) { showAlert(notification.userInfo); });
}

DocumentSheetsManager::~DocumentSheetsManager()
{
    // Removed at once rather than pruned at the next delivery: documents made
    // and dropped in a row (reading, tests) would otherwise pile observers up.
    NotificationCenter::shared().removeObserver(m_showAlertObserver);
}

Document* DocumentSheetsManager::document() const
{
    // The downcast holds because setDocument, which accepts nothing but a Document, fills
    // m_document. It needs the full definition of Document, hence that include; a null pointer
    // stays null through the cast.
    return static_cast<Document*>(m_document.data());
}

void DocumentSheetsManager::setDocument(Document* document)
{
    // No signal goes out here, unlike in the sheet setters, so code that depends on the document
    // has to ask for it again.
    m_document = document;
}

void DocumentSheetsManager::setSheetGoToColumnIsPresented(bool value)
{
    // The equality test makes the signal mean a real change: setting true, true, false on a closed
    // sheet emits twice, not three times. It also stops a two-way binding that writes the value
    // back from looping.
    if (m_sheetGoToColumnIsPresented == value)
        return;
    // Stored before the signal, so a directly connected slot that reads the property already sees
    // the new value. The other setters keep the same order.
    m_sheetGoToColumnIsPresented = value;
    emit sheetGoToColumnIsPresentedChanged();
}

void DocumentSheetsManager::setSheetImportIsPresented(ImportExportToFileSheetState value)
{
    // A state rather than a plain flag: going from one non-closed state to another is also a
    // change and emits.
    if (m_sheetImportIsPresented == value)
        return;
    m_sheetImportIsPresented = value;
    emit sheetImportIsPresentedChanged();
}

void DocumentSheetsManager::setSheetExportIsPresented(bool value)
{
    if (m_sheetExportIsPresented == value)
        return;
    m_sheetExportIsPresented = value;
    emit sheetExportIsPresentedChanged();
}

void DocumentSheetsManager::setSheetExportToFileIsPresented(ImportExportToFileSheetState value)
{
    // Compared with its own field only; the import state of the same type is independent of it.
    if (m_sheetExportToFileIsPresented == value)
        return;
    m_sheetExportToFileIsPresented = value;
    emit sheetExportToFileIsPresentedChanged();
}

void DocumentSheetsManager::setSheetExportToAthenaIsPresented(bool value)
{
    // Choosing a destination leaves m_sheetExportIsPresented as it is; a caller that moves from
    // one sheet to the other sets both.
    if (m_sheetExportToAthenaIsPresented == value)
        return;
    m_sheetExportToAthenaIsPresented = value;
    emit sheetExportToAthenaIsPresentedChanged();
}

void DocumentSheetsManager::setSheetExportToBigQueryIsPresented(bool value)
{
    if (m_sheetExportToBigQueryIsPresented == value)
        return;
    m_sheetExportToBigQueryIsPresented = value;
    emit sheetExportToBigQueryIsPresentedChanged();
}

void DocumentSheetsManager::setSheetExportToClickHouseIsPresented(bool value)
{
    if (m_sheetExportToClickHouseIsPresented == value)
        return;
    m_sheetExportToClickHouseIsPresented = value;
    emit sheetExportToClickHouseIsPresentedChanged();
}

void DocumentSheetsManager::setSheetExportToMotherDuckIsPresented(bool value)
{
    if (m_sheetExportToMotherDuckIsPresented == value)
        return;
    m_sheetExportToMotherDuckIsPresented = value;
    emit sheetExportToMotherDuckIsPresentedChanged();
}

void DocumentSheetsManager::setSheetExportToPostgresIsPresented(bool value)
{
    if (m_sheetExportToPostgresIsPresented == value)
        return;
    m_sheetExportToPostgresIsPresented = value;
    emit sheetExportToPostgresIsPresentedChanged();
}

void DocumentSheetsManager::setSheetImportTablesItem(std::optional<ImportTablesItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetImportTablesItem = std::move(value);
    // Emitted even when nullopt replaces nullopt, so a slot must check whether there is an item
    // before it opens anything.
    emit sheetImportTablesItemChanged();
}

void DocumentSheetsManager::setSheetMergeValuesItem(std::optional<MergeValuesItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetMergeValuesItem = std::move(value);
    emit sheetMergeValuesItemChanged();
}

void DocumentSheetsManager::setSheetSortByItem(std::optional<SortByItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetSortByItem = std::move(value);
    emit sheetSortByItemChanged();
}

void DocumentSheetsManager::setSheetGroupByItem(std::optional<GroupByItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetGroupByItem = std::move(value);
    emit sheetGroupByItemChanged();
}

// Union and join carry the same item type, so the slot the item is put in, not its type, decides
// which of the two is requested.
void DocumentSheetsManager::setSheetUnionItem(std::optional<MergeFramesItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetUnionItem = std::move(value);
    emit sheetUnionItemChanged();
}

void DocumentSheetsManager::setSheetJoinItem(std::optional<MergeFramesItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetJoinItem = std::move(value);
    emit sheetJoinItemChanged();
}

void DocumentSheetsManager::setSheetInsertColumnsItem(std::optional<InsertColumnsItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetInsertColumnsItem = std::move(value);
    emit sheetInsertColumnsItemChanged();
}

// Separate from the alert item: setting an error neither replaces nor clears a waiting alert.
void DocumentSheetsManager::setSheetErrorItem(std::optional<SheetErrorItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetErrorItem = std::move(value);
    emit sheetErrorItemChanged();
}

// Called directly or from showAlert. There is one slot and no queue, so a second alert replaces
// the first, even if that one is still up.
void DocumentSheetsManager::setSheetAlertItem(std::optional<SheetAlertItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetAlertItem = std::move(value);
    emit sheetAlertItemChanged();
}

void DocumentSheetsManager::setSheetSplitColumnItem(std::optional<SplitColumnItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetSplitColumnItem = std::move(value);
    emit sheetSplitColumnItemChanged();
}

// Independent of the import flags of the single sources below; setting one leaves the others
// untouched.
void DocumentSheetsManager::setSheetSourceImportIsPresented(bool value)
{
    if (m_sheetSourceImportIsPresented == value)
        return;
    m_sheetSourceImportIsPresented = value;
    emit sheetSourceImportIsPresentedChanged();
}

void DocumentSheetsManager::setSheetAthenaImportIsPresented(bool value)
{
    if (m_sheetAthenaImportIsPresented == value)
        return;
    m_sheetAthenaImportIsPresented = value;
    emit sheetAthenaImportIsPresentedChanged();
}

void DocumentSheetsManager::setSheetBigQueryImportIsPresented(bool value)
{
    if (m_sheetBigQueryImportIsPresented == value)
        return;
    m_sheetBigQueryImportIsPresented = value;
    emit sheetBigQueryImportIsPresentedChanged();
}

void DocumentSheetsManager::setSheetClickHouseImportIsPresented(bool value)
{
    if (m_sheetClickHouseImportIsPresented == value)
        return;
    m_sheetClickHouseImportIsPresented = value;
    emit sheetClickHouseImportIsPresentedChanged();
}

void DocumentSheetsManager::setSheetMotherDuckImportIsPresented(bool value)
{
    if (m_sheetMotherDuckImportIsPresented == value)
        return;
    m_sheetMotherDuckImportIsPresented = value;
    emit sheetMotherDuckImportIsPresentedChanged();
}

void DocumentSheetsManager::setSheetPostgresImportIsPresented(bool value)
{
    if (m_sheetPostgresImportIsPresented == value)
        return;
    m_sheetPostgresImportIsPresented = value;
    emit sheetPostgresImportIsPresentedChanged();
}

// The value is moved into the member, so a caller that passes an lvalue keeps its own copy, and
// passing nullopt ends the request.
void DocumentSheetsManager::setSheetImputeNullValuesItem(std::optional<ImputeNullValuesItem> value)
{
    // Items have no equality: every assignment is a new request.
    m_sheetImputeNullValuesItem = std::move(value);
    emit sheetImputeNullValuesItemChanged();
}

bool DocumentSheetsManager::isPresentingSheet() const
{
    // Computed afresh on each call, so the answer is already current inside a slot of a changed
    // signal. An item counts by being present, whatever it holds. A field for a new sheet affects
    // the answer only once it is added to this list.
    return m_sheetGoToColumnIsPresented
        || m_sheetExportIsPresented
        || m_sheetExportToAthenaIsPresented
        || m_sheetExportToBigQueryIsPresented
        || m_sheetExportToClickHouseIsPresented
        || m_sheetExportToMotherDuckIsPresented
        || m_sheetExportToPostgresIsPresented
        || m_sheetImportTablesItem.has_value()
        || m_sheetMergeValuesItem.has_value()
        || m_sheetSortByItem.has_value()
        || m_sheetGroupByItem.has_value()
        || m_sheetUnionItem.has_value()
        || m_sheetJoinItem.has_value()
        || m_sheetInsertColumnsItem.has_value()
        || m_sheetErrorItem.has_value()
        || m_sheetAlertItem.has_value()
        || m_sheetSplitColumnItem.has_value()
        || m_sheetSourceImportIsPresented
        || m_sheetAthenaImportIsPresented
        || m_sheetBigQueryImportIsPresented
        || m_sheetClickHouseImportIsPresented
        || m_sheetMotherDuckImportIsPresented
        || m_sheetPostgresImportIsPresented
        || m_sheetImputeNullValuesItem.has_value();
}

void DocumentSheetsManager::showAlert(const QVariantMap& userInfo)
{
    // The typed readers of a notification: a title or message of another
    // type counts as absent.
    const Notification notification{NotificationNames::showAlert(), nullptr, userInfo};
    const std::optional<QString> title = notification.string(NotificationKeys::title());
    const std::optional<QString> message = notification.string(NotificationKeys::message());
    // The lambda captures the two strings by value: userInfo is a reference that may be gone by
    // the time the posted work runs.
    postToMain(this, [this, title, message] {
        // Without a title nothing is shown, even if there is a message, and an alert already set
        // stays in place.
        if (!title)
            return;
        SheetAlertItem item;
        item.title = title->toStdString();
        // The message is optional; without one, item.message keeps its default.
        if (message)
            item.message = message->toStdString();
        // Goes through the setter rather than the field, so the signal is emitted here, in the
        // posted work.
        setSheetAlertItem(std::move(item));
    });
}

} // namespace vorn
