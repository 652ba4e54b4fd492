/*
 * Sorts a document's frame from a submenu. Ascending and Descending hand the sort descriptors to
 * the frame at once, with the document's undo manager, while Custom asks the window for its sort
 * sheet; all three take their columns from the same ordered list.
 */
#include "VornTrevani/ColumnOpsViews/SortSubmenu.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"

namespace vorn {

SortSubmenu::SortSubmenu(Document& document, DataFrame& frame, std::string targetColumn,
    std::vector<std::string> selectedColumns, QWidget* parent)
    : QMenu(tr("Sort"), parent)
    , m_document(document)
    , m_frame(frame)
    , m_targetColumn(std::move(targetColumn))
    , m_selectedColumns(std::move(selectedColumns))
{
    const auto addOrder = [this](const QString& title, const QString& identifier, SortOrder order) {
        QAction* action = addAction(title);
        action->setObjectName(identifier);
        connect(action, &QAction::triggered, this, [this, order] {
            std::vector<FrameSortDescriptor> descriptors;
            for (const std::string& column : sortColumns())
                descriptors.emplace_back(column, order);
            addSort(m_frame, descriptors, &m_document.undoManager());
        });
    };
    addOrder(tr("Ascending"), QStringLiteral("ColumnContextMenuSortAscending"), SortOrder::forward);
    addOrder(tr("Descending"), QStringLiteral("ColumnContextMenuSortDescending"), SortOrder::reverse);
    QAction* custom = addAction(tr("Custom"));
    custom->setObjectName(QStringLiteral("ColumnContextMenuCustomSort"));
    // Decided once, while the menu is built: a sheet registered later needs a new submenu.
    custom->setEnabled(m_document.sheetsManager()->canPresent<SortByItem>());
    connect(custom, &QAction::triggered, this, [this] {
        SortByItem item;
        item.frameId = m_frame.id();
        item.columns = sortColumns();
        m_document.sheetsManager()->request(std::move(item));
    });
}

// The clicked column comes first and so becomes the leading sort key; the selection follows in its
// own order without it. Clicking c with {a, c, b} selected gives {c, a, b}.
std::vector<std::string> SortSubmenu::sortColumns() const
{
    std::vector<std::string> columns {m_targetColumn};
    for (const std::string& column : m_selectedColumns)
        if (column != m_targetColumn)
            columns.push_back(column);
    return columns;
}

} // namespace vorn
