/*
 * Builds the whole menu in the constructor: submenus for casting, cleaning and sorting, entries
 * that run column operations directly, entries that send a request to the document's sheets
 * manager, and entries that call the host's services. The column lists are derived from the
 * clicked column and the selection, which do not change after construction. Whether an entry is
 * enabled is settled here once, so a menu has to be built anew to reflect a changed schema, filter
 * or sheet.
 */
#include "VornTrevani/ColumnOpsViews/ColumnContextMenu.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/ColumnOpsViews/CastMenu.h"
#include "VornTrevani/ColumnOpsViews/CleanSubmenu.h"
#include "VornTrevani/ColumnOpsViews/SortSubmenu.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameState.h"

#include <VornCore/Preview/Schema.h>

#include <algorithm>

namespace vorn {

ColumnContextMenu::ColumnContextMenu(Document& document, DataFrame& frame, int64_t targetIndex, std::string targetColumn,
    std::vector<std::string> selectedColumns, Services services, UndoManager* undoManager, QWidget* parent)
    : QMenu(tr("Distribution column"), parent)
    , m_document(document)
    , m_frame(frame)
    , m_targetIndex(targetIndex)
    , m_targetColumn(std::move(targetColumn))
    , m_selectedColumns(std::move(selectedColumns))
    , m_services(std::move(services))
    , m_undoManager(undoManager)
{
    // Worked out once and copied into the handlers, so copy, paste, group by and delete act on the
    // same columns in the same order as the cast and clean submenus.
    const std::vector<std::string> target = targetColumns();
    const DocumentSheetsManager* sheets = m_document.sheetsManager();
    // An entry is enabled only when its condition holds and it has an action, so an empty function
    // gives a disabled entry with nothing connected. The enabled state is set before the action is
    // moved into the connection, which leaves it unspecified.
    const auto addItem = [this](QMenu& menu, const QString& title, bool enabled, std::function<void()> action) {
        QAction* item = menu.addAction(title);
        item->setEnabled(enabled && action);
        if (action)
            connect(item, &QAction::triggered, this, std::move(action));
        return item;
    };
    const auto service = [](const std::function<void()>& call) { return call ? call : std::function<void()>(); };

    addItem(*this, tr("Go to Column"), true, service(m_services.goToColumn));
    addSeparator();
    addMenu(new CastToSubmenu(m_frame, target, m_undoManager, this));
    addMenu(new CleanSubmenu(m_frame, target, m_undoManager, this));
    // The state may hold no schema; the clicked column then does not count as text and Split stays
    // disabled.
    const std::shared_ptr<const Schema>& schema = m_frame.state()->schema;
    const bool textColumn = schema && std::ranges::any_of(schema->columns, [&](const SchemaItem& column) {
        return column.name == m_targetColumn && column.type.id == CastableTypeId::String;
    });
    // Needs a single target that is a string column. With column a clicked and only a selected the
    // targets are {a} and it can be enabled; with b selected instead they are {a, b} and it is
    // not.
    addItem(*this, tr("Split..."), textColumn && target.size() == 1 && sheets->canPresent<SplitColumnItem>(), [this] {
        SplitColumnItem item;
        item.frameId = m_frame.id();
        item.column = m_targetColumn;
        m_document.sheetsManager()->request(std::move(item));
    });
    addSeparator();
    // Without its service this entry is left out altogether, where the other services leave a
    // disabled entry.
    if (m_services.insertColumn)
        addItem(*this, tr("Insert"), m_frame.filters().empty(), m_services.insertColumn);
    addItem(*this, tr("Rename"), true, service(m_services.rename));
    addItem(*this, tr("Duplicate"), false, nullptr);
    addItem(*this, tr("Copy"), true,
        m_services.copyColumns ? std::function<void()>([this, target] { m_services.copyColumns(target); }) : nullptr);
    addItem(*this, tr("Paste"), true,
        m_services.pasteColumns ? std::function<void()>([this, target] { m_services.pasteColumns(target); }) : nullptr);
    addSeparator();
    addItem(*this, tr("New Chart"), true, service(m_services.newChart));
    addItem(*this, tr("Profile..."), true, service(m_services.profile));
    addSeparator();
    // Takes the raw selection rather than the targets, because the submenu receives the clicked
    // column separately and puts it first itself.
    addMenu(new SortSubmenu(m_document, m_frame, m_targetColumn, m_selectedColumns, this))
        ->setObjectName(QStringLiteral("ColumnContextMenuSortSubmenu"));
    addItem(*this, tr("Group By..."), sheets->canPresent<GroupByItem>(), [this, target] {
        GroupByItem item;
        item.frameId = m_frame.id();
        item.columns = target;
        m_document.sheetsManager()->request(std::move(item));
    });
    addItem(*this, tr("Pivot..."), false, nullptr);
    addItem(*this, tr("Melt..."), false, nullptr);
    QMenu* duplicates = addMenu(tr("Drop Duplicates"));
    addItem(*duplicates, tr("Keep One Occurrence"), true,
        [this] { dropDuplicates(m_frame, duplicateColumns(), DropDuplicatesKeepOption::ANY, &m_document.undoManager()); });
    addItem(*duplicates, tr("Drop All Occurrences"), true,
        [this] { dropDuplicates(m_frame, duplicateColumns(), DropDuplicatesKeepOption::NONE, &m_document.undoManager()); });
    addSeparator();
    addItem(*this, tr("Delete"), true, [this, target] { deleteColumns(m_frame, target, m_undoManager); });
}

// The clicked column is skipped in the loop so that it appears once: with b clicked and a, b, c
// selected the result is b, a, c.
std::vector<std::string> ColumnContextMenu::targetColumns() const
{
    std::vector<std::string> columns {m_targetColumn};
    for (const std::string& column : m_selectedColumns)
        if (column != m_targetColumn)
            columns.push_back(column);
    return columns;
}

// Keeps the selection's own order, unlike targetColumns(): with b clicked and a, b, c selected the
// result is a, b, c; with only a and c selected it is b alone.
std::vector<std::string> ColumnContextMenu::duplicateColumns() const
{
    if (std::find(m_selectedColumns.begin(), m_selectedColumns.end(), m_targetColumn) != m_selectedColumns.end())
        return m_selectedColumns;
    return {m_targetColumn};
}

} // namespace vorn
