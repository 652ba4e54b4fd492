#include "VornTrevani/Document/DocumentSheetsManager.h"

#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/PropertyAssignment.h"

#include <utility>

namespace vorn {

DocumentSheetsManager::DocumentSheetsManager(QObject* parent)
    : QObject(parent)
{
    m_showAlertObserver = NotificationCenter::shared().addObserver(
        NotificationNames::showAlert(), this, [this](const Notification& notification) {
            if (isAboutThisDocument(notification.object))
                showAlert(notification.userInfo);
        });
}

bool DocumentSheetsManager::isAboutThisDocument(const QObject* poster) const
{
    // With several projects open every manager hears every "ShowAlert": only
    // the poster's own document shows it. A poster without a document (or of
    // a document that is gone) reaches no window.
    const QObject* document = m_document.data();
    if (!document)
        return false;
    for (const QObject* object = poster; object; object = object->parent()) {
        if (object == document)
            return true;
    }
    return false;
}

DocumentSheetsManager::~DocumentSheetsManager()
{
    // Removed at once rather than pruned at the next delivery: documents made
    // and dropped in a row (reading, tests) would otherwise pile observers up.
    NotificationCenter::shared().removeObserver(m_showAlertObserver);
}

Document* DocumentSheetsManager::document() const
{
    return static_cast<Document*>(m_document.data());
}

void DocumentSheetsManager::setDocument(Document* document)
{
    m_document = document;
}

void DocumentSheetsManager::setSheetGoToColumnIsPresented(bool value)
{
    assignAndNotify(this, m_sheetGoToColumnIsPresented, value, &DocumentSheetsManager::sheetGoToColumnIsPresentedChanged);
}

void DocumentSheetsManager::setSheetImportIsPresented(ImportExportToFileSheetState value)
{
    assignAndNotify(this, m_sheetImportIsPresented, value, &DocumentSheetsManager::sheetImportIsPresentedChanged);
}

void DocumentSheetsManager::setSheetExportIsPresented(bool value)
{
    if (!value)
        m_sheetExportFrameId.reset();
    assignAndNotify(this, m_sheetExportIsPresented, value, &DocumentSheetsManager::sheetExportIsPresentedChanged);
}

void DocumentSheetsManager::presentExport(const Uuid& frameId)
{
    m_sheetExportFrameId = frameId;
    setSheetExportIsPresented(true);
}

void DocumentSheetsManager::setSheetExportToFileIsPresented(ImportExportToFileSheetState value)
{
    assignAndNotify(this, m_sheetExportToFileIsPresented, value, &DocumentSheetsManager::sheetExportToFileIsPresentedChanged);
}

void DocumentSheetsManager::setSheetExportToAthenaIsPresented(bool value)
{
    assignAndNotify(this, m_sheetExportToAthenaIsPresented, value, &DocumentSheetsManager::sheetExportToAthenaIsPresentedChanged);
}

void DocumentSheetsManager::setSheetExportToBigQueryIsPresented(bool value)
{
    assignAndNotify(this, m_sheetExportToBigQueryIsPresented, value, &DocumentSheetsManager::sheetExportToBigQueryIsPresentedChanged);
}

void DocumentSheetsManager::setSheetExportToClickHouseIsPresented(bool value)
{
    assignAndNotify(this, m_sheetExportToClickHouseIsPresented, value, &DocumentSheetsManager::sheetExportToClickHouseIsPresentedChanged);
}

void DocumentSheetsManager::setSheetExportToMotherDuckIsPresented(bool value)
{
    assignAndNotify(this, m_sheetExportToMotherDuckIsPresented, value, &DocumentSheetsManager::sheetExportToMotherDuckIsPresentedChanged);
}

void DocumentSheetsManager::setSheetExportToPostgresIsPresented(bool value)
{
    assignAndNotify(this, m_sheetExportToPostgresIsPresented, value, &DocumentSheetsManager::sheetExportToPostgresIsPresentedChanged);
}

// Items have no equality: every assignment of an item is a new request, so
// the item setters notify even when the item repeats the last one.
void DocumentSheetsManager::setSheetImportTablesItem(std::optional<ImportTablesItem> value)
{
    assignAndNotifyAlways(this, m_sheetImportTablesItem, std::move(value), &DocumentSheetsManager::sheetImportTablesItemChanged);
}

void DocumentSheetsManager::setSheetMergeValuesItem(std::optional<MergeValuesItem> value)
{
    assignAndNotifyAlways(this, m_sheetMergeValuesItem, std::move(value), &DocumentSheetsManager::sheetMergeValuesItemChanged);
}

void DocumentSheetsManager::setSheetSortByItem(std::optional<SortByItem> value)
{
    assignAndNotifyAlways(this, m_sheetSortByItem, std::move(value), &DocumentSheetsManager::sheetSortByItemChanged);
}

void DocumentSheetsManager::setSheetGroupByItem(std::optional<GroupByItem> value)
{
    assignAndNotifyAlways(this, m_sheetGroupByItem, std::move(value), &DocumentSheetsManager::sheetGroupByItemChanged);
}

void DocumentSheetsManager::setSheetUnionItem(std::optional<MergeFramesItem> value)
{
    assignAndNotifyAlways(this, m_sheetUnionItem, std::move(value), &DocumentSheetsManager::sheetUnionItemChanged);
}

void DocumentSheetsManager::setSheetJoinItem(std::optional<MergeFramesItem> value)
{
    assignAndNotifyAlways(this, m_sheetJoinItem, std::move(value), &DocumentSheetsManager::sheetJoinItemChanged);
}

void DocumentSheetsManager::setSheetInsertColumnsItem(std::optional<InsertColumnsItem> value)
{
    assignAndNotifyAlways(this, m_sheetInsertColumnsItem, std::move(value), &DocumentSheetsManager::sheetInsertColumnsItemChanged);
}

void DocumentSheetsManager::setSheetErrorItem(std::optional<SheetErrorItem> value)
{
    assignAndNotifyAlways(this, m_sheetErrorItem, std::move(value), &DocumentSheetsManager::sheetErrorItemChanged);
}

void DocumentSheetsManager::setSheetAlertItem(std::optional<SheetAlertItem> value)
{
    assignAndNotifyAlways(this, m_sheetAlertItem, std::move(value), &DocumentSheetsManager::sheetAlertItemChanged);
}

void DocumentSheetsManager::setSheetSplitColumnItem(std::optional<SplitColumnItem> value)
{
    assignAndNotifyAlways(this, m_sheetSplitColumnItem, std::move(value), &DocumentSheetsManager::sheetSplitColumnItemChanged);
}

void DocumentSheetsManager::setSheetSourceImportIsPresented(bool value)
{
    assignAndNotify(this, m_sheetSourceImportIsPresented, value, &DocumentSheetsManager::sheetSourceImportIsPresentedChanged);
}

void DocumentSheetsManager::setSheetAthenaImportIsPresented(bool value)
{
    assignAndNotify(this, m_sheetAthenaImportIsPresented, value, &DocumentSheetsManager::sheetAthenaImportIsPresentedChanged);
}

void DocumentSheetsManager::setSheetBigQueryImportIsPresented(bool value)
{
    assignAndNotify(this, m_sheetBigQueryImportIsPresented, value, &DocumentSheetsManager::sheetBigQueryImportIsPresentedChanged);
}

void DocumentSheetsManager::setSheetClickHouseImportIsPresented(bool value)
{
    assignAndNotify(this, m_sheetClickHouseImportIsPresented, value, &DocumentSheetsManager::sheetClickHouseImportIsPresentedChanged);
}

void DocumentSheetsManager::setSheetMotherDuckImportIsPresented(bool value)
{
    assignAndNotify(this, m_sheetMotherDuckImportIsPresented, value, &DocumentSheetsManager::sheetMotherDuckImportIsPresentedChanged);
}

void DocumentSheetsManager::setSheetPostgresImportIsPresented(bool value)
{
    assignAndNotify(this, m_sheetPostgresImportIsPresented, value, &DocumentSheetsManager::sheetPostgresImportIsPresentedChanged);
}

void DocumentSheetsManager::setSheetImputeNullValuesItem(std::optional<ImputeNullValuesItem> value)
{
    assignAndNotifyAlways(this, m_sheetImputeNullValuesItem, std::move(value), &DocumentSheetsManager::sheetImputeNullValuesItemChanged);
}

bool DocumentSheetsManager::isPresentingSheet() const
{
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
    postToMain(this, [this, title, message] {
        if (!title)
            return;
        SheetAlertItem item;
        item.title = title->toStdString();
        if (message)
            item.message = message->toStdString();
        setSheetAlertItem(std::move(item));
    });
}

} // namespace vorn
