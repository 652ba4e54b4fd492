/*
 * Builds the two context menus of a distribution card and hands each back to its caller, popping
 * it up only when a screen position is given. The value menu snapshots the selected values when it
 * opens, and its copy, paste, cleaning and filter entries work on that snapshot. The column menu
 * gathers callbacks into a services struct and leaves the entries themselves to ColumnContextMenu.
 * Except for rename, those callbacks hold the frame weakly and look its document up again when
 * they run. Both functions return null when there is nothing to act on, and emit menuShown before
 * returning a menu.
 */
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"

#include "VornTrevani/Distributions/ColumnClipboardCommands.h"
#include "VornTrevani/Distributions/ColumnsPasteboard.h"
#include "VornTrevani/Distributions/DistributionFocusRing.h"
#include "VornTrevani/Distributions/DistributionValueActions.h"
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/ColumnOpsViews/ColumnContextMenu.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <VornCore/Preview/Schema.h>

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

// The card's two context menus: the selected values' (copy, paste, merge,
// clean, filter) and the column's own, shared with the table's header.

namespace vorn {

// Without a position the menu is built and announced but not popped up. No close event then
// deletes it, so it lives until the caller deletes it or the card, its parent, is destroyed.
QMenu* DistributionColumnItem::openValueMenu(std::optional<QPoint> global)
{
    const std::vector<OptionalDatabaseValue> values = selectedValues();
    if (values.empty())
        return nullptr;
    auto* menu = new QMenu(tr("Options"), this);
    menu->setObjectName(QStringLiteral("DistributionValueMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The values are captured by copy, so a selection that changes while the menu is open does not
    // alter what the filters act on. A step that answers false is heard as a beep.
    const auto run = [this, values](bool (*step)(DataFrame&, const std::string&, const std::vector<OptionalDatabaseValue>&)) {
        if (!step(*m_frame, m_column, values))
            QApplication::beep();
    };
    connect(menu->addAction(tr("Copy")), &QAction::triggered, this, [this, values] {
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->clear();
        clipboard->setText(distributionValuesCopyText(
            values, [this](const AnyDatabaseValue& value) { return distributionValueText(m_type, value); }));
    });
    // An empty clipboard pastes nothing.
    connect(menu->addAction(tr("Paste")), &QAction::triggered, this, [this, values] {
        // The clipboard is read when the entry is clicked, not when the menu opens, so text copied
        // in between is what gets pasted. Data with neither text nor HTML ends here, before the
        // undo manager is involved.
        const QMimeData* data = QApplication::clipboard()->mimeData();
        Document* document = m_frame->document();
        if (!data || !document || (!data->hasText() && !data->hasHtml()))
            return;
        pasteDistributionValues(*m_frame, m_column, values, {PasteboardItem::fromMimeData(*data)}, &document->undoManager());
    });
    connect(menu->addAction(tr("Merge...")), &QAction::triggered, this, [this] { requestMerge(); });
    menu->addSeparator();
    // Only the NULL row selected: already NULL, the step is refused (a beep).
    QAction* toNull = menu->addAction(tr("Convert to NULL"));
    toNull->setObjectName(QStringLiteral("dataFrameDistributionMenuConvertToNull"));
    toNull->setShortcut(QKeySequence(Qt::Key_Backspace));
    connect(toNull, &QAction::triggered, this, [this] { convertSelectedToNull(); });
    // Text only: the selected texts cleaned, one step each.
    QMenu* clean = menu->addMenu(tr("Clean"));
    const bool isText = m_type.id == CastableTypeId::String;
    // The array is gone by the time an action fires, so each connection captures its own cleaning
    // mode by value. On a column that is not text the three entries stay listed but disabled.
    const struct {
        QString title;
        DistributionTextCleaning cleaning;
    } cleanings[] = {{tr("Trim"), DistributionTextCleaning::trim}, {tr("Uppercase"), DistributionTextCleaning::uppercase},
        {tr("Lowercase"), DistributionTextCleaning::lowercase}};
    for (const auto& cleaning : cleanings) {
        QAction* action = clean->addAction(cleaning.title);
        action->setEnabled(isText);
        connect(action, &QAction::triggered, this, [this, values, how = cleaning.cleaning] {
            if (!cleanDistributionValues(*m_frame, m_column, values, how))
                QApplication::beep();
        });
    }
    // The NULL row selected: its cells replaced by one typed value.
    QAction* impute = menu->addAction(tr("Impute Null Values..."));
    Document* owner = m_frame->document();
    // A value without content stands for the NULL row. With NULL and "a" selected the entry is
    // enabled, with "a" alone it is not, and a frame without a document never gets as far as the
    // sheets manager.
    impute->setEnabled(owner && owner->sheetsManager()->canPresent<ImputeNullValuesItem>()
        && std::any_of(values.begin(), values.end(), [](const OptionalDatabaseValue& value) { return !value; }));
    connect(impute, &QAction::triggered, this, [this] {
        if (Document* document = m_frame->document()) {
            ImputeNullValuesItem item;
            item.dataFrameId = m_frame->id();
            item.columnName = m_column;
            item.columnType = m_type;
            document->sheetsManager()->request(std::move(item));
        }
    });
    menu->addSeparator();
    connect(menu->addAction(tr("Keep Only")), &QAction::triggered, this, [run] { run(&keepOnlyValues); });
    connect(menu->addAction(tr("Exclude")), &QAction::triggered, this, [run] { run(&excludeValues); });
    if (global)
        menu->popup(*global);
    emit menuShown(menu);
    return menu;
}

QMenu* DistributionColumnItem::openColumnMenu(std::optional<QPoint> global)
{
    Document* document = m_frame->document();
    const auto& schema = m_frame->state()->schema;
    if (!document || !schema)
        return nullptr;
    // A column that has left the schema gets no menu. Otherwise the position found becomes the
    // index handed to ColumnContextMenu, for example 2 for the third column.
    const auto found = std::find_if(schema->columns.begin(), schema->columns.end(),
        [&](const SchemaItem& item) { return item.name == m_column; });
    if (found == schema->columns.end())
        return nullptr;
    ColumnContextMenu::Services services;
    services.rename = [this] { beginRename(); };
    QPointer<DataFrame> frame(m_frame.get());
    // The columns as the table copies them (their payload), with their names as text.
    services.copyColumns = [frame](const std::vector<std::string>& columns) {
        // The payload is made before the clipboard is touched: if the frame is gone or no payload
        // comes, the clipboard keeps what it held. Once set, the mime data belongs to the
        // clipboard.
        Document* owner = frame ? frame->document() : nullptr;
        const std::optional<QByteArray> payload = owner ? columnsPayload(*owner, frame->id(), columns) : std::nullopt;
        if (!payload)
            return;
        QStringList names;
        for (const std::string& column : columns)
            names.append(QString::fromStdString(column));
        auto* data = new QMimeData;
        data->setText(names.join(QLatin1Char('\n')));
        data->setData(PasteboardTypes::columns(), *payload);
        QApplication::clipboard()->setMimeData(data);
    };
    // Pasted names (lines, or old⇥new pairs) rename the columns.
    services.pasteColumns = [frame](const std::vector<std::string>& columns) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        Document* owner = frame ? frame->document() : nullptr;
        if (data && owner)
            pasteColumnNames(*frame, columns, {PasteboardItem::fromMimeData(*data)}, &owner->undoManager());
    };
    // The callback is filled in only when the application offers the service, and it checks again
    // when clicked because frame, document or service may have changed while the menu was open.
    if (document->services().openExploration)
        services.newChart = [frame] {
            if (Document* owner = frame ? frame->document() : nullptr; owner && owner->services().openExploration)
                owner->services().openExploration(*owner, *frame);
        };
    if (DocumentTabBarManager* tabs = tabBarManager(*document); tabs && tabs->hasPage(framePageKinds::profile))
        services.profile = [frame] {
            if (DocumentTabBarManager* bar = frame && frame->document() ? tabBarManager(*frame->document()) : nullptr)
                bar->openTab(DocumentTabBarItem::profile(*frame), false);
        };
    // The menu acts on the selected columns when they hold this one.
    std::vector<std::string> selected;
    // Walking the schema puts the names in column order, whatever the order of selection. With c1
    // and c3 selected, a menu on c1 acts on both; a menu on c2 leaves the list empty and acts on
    // c2 alone.
    if (const auto* columns = std::get_if<ColumnsSelection>(&document->selectionManager().selection);
        columns && columns->frameId == m_frame->id() && columns->values.contains(m_column))
        for (const SchemaItem& item : schema->columns)
            if (columns->values.contains(item.name))
                selected.push_back(item.name);
    // The headers of the columns the menu acts on ring while it is open.
    DistributionFocusRing::application().show(m_frame->id(), selected.empty() ? std::vector<std::string>{m_column} : selected);
    // Comes after the ring is shown, because the list of selected columns is moved away here.
    auto* menu = new ColumnContextMenu(*document, *m_frame, int64_t(found - schema->columns.begin()), m_column,
        std::move(selected), std::move(services), &document->undoManager(), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto hideRing = [] { DistributionFocusRing::application().hide(); };
    // Hiding covers a menu that was shown, destruction one that never was. The handler captures
    // nothing, so it can still run while the menu is being destroyed.
    connect(menu, &QMenu::aboutToHide, menu, hideRing);
    connect(menu, &QObject::destroyed, hideRing);
    if (global)
        menu->popup(*global);
    emit menuShown(menu);
    return menu;
}

} // namespace vorn
