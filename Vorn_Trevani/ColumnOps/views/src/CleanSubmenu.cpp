/*
 * Builds a submenu whose four entries all work on the column list stored at construction. The
 * three value entries share one handler shape that runs their operation once per column. The
 * Parquet entry compares the names with their converted forms twice: in the constructor to decide
 * whether it is enabled, and again when chosen to pick the columns to rename.
 */
#include "VornTrevani/ColumnOpsViews/CleanSubmenu.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/ParquetColumnName.h"

#include <QStringList>

namespace vorn {

namespace {

QStringList toQStringList(const std::vector<std::string>& names)
{
    QStringList list;
    for (const std::string& name : names)
        list.append(QString::fromStdString(name));
    return list;
}

} // namespace

CleanSubmenu::CleanSubmenu(DataFrame& frame, std::vector<std::string> selectedColumns, UndoManager* undoManager,
    QWidget* parent)
    : QMenu(tr("Clean"), parent)
    , m_frame(frame)
    , m_selectedColumns(std::move(selectedColumns))
    , m_undoManager(undoManager)
{
    using Operation = void (*)(DataFrame&, const std::vector<std::string>&, const std::vector<std::string>&, UndoManager*);
    // The operation is captured by value, because the handler runs long after this parameter is
    // gone.
    const auto addPerColumn = [this](const QString& title, Operation operation) {
        connect(addAction(title), &QAction::triggered, this, [this, operation] {
            for (const std::string& column : m_selectedColumns)
                operation(m_frame, {column}, {}, m_undoManager);
        });
    };
    addPerColumn(tr("Trim"), &trimValues);
    addPerColumn(tr("Uppercase"), &uppercaseValues);
    addPerColumn(tr("Lowercase"), &lowercaseValues);

    QAction* parquet = addAction(tr("Make Parquet Compatible"));
    const QStringList names = toQStringList(m_selectedColumns);
    // One name that would change is enough to enable the entry; the check is made once, as the
    // menu is built.
    parquet->setEnabled(names != parquetCompatibleColumnNames(names));
    connect(parquet, &QAction::triggered, this, &CleanSubmenu::makeParquetCompatible);
}

void CleanSubmenu::makeParquetCompatible()
{
    // The list is converted as a whole, and the result must hold one name per column in the same
    // order, since the loop pairs the two lists by index.
    const QStringList newNames = parquetCompatibleColumnNames(toQStringList(m_selectedColumns));
    for (size_t i = 0; i < m_selectedColumns.size(); ++i) {
        const std::string newName = newNames[qsizetype(i)].toStdString();
        // Each rename is checked (and may be refused with its alert) on its own.
        if (newName != m_selectedColumns[i])
            renameColumn(m_frame, m_selectedColumns[i], newName, m_undoManager);
    }
}

} // namespace vorn
