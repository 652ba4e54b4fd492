/*
 * Serves two flat lists to Qt views: databases or schemas with their table counts, and table names
 * narrowed by a typed query. Setters swap the contents inside a model reset, which drops a view's
 * selection, so rowOf() finds a name's row again afterwards. Titles carry a count once a list has
 * been set.
 */
#include "VornTrevani/Import/CatalogListModels.h"

#include <QCoreApplication>
#include <QLocale>

namespace vorn {

namespace {

struct ListTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ImportTableSelection)
};

} // namespace

DatabaseListModel::DatabaseListModel(QString headerNoun, QObject* parent)
    : QAbstractListModel(parent)
    , m_noun(std::move(headerNoun))
{
}

int DatabaseListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_databases.size());
}

QVariant DatabaseListModel::data(const QModelIndex& index, int role) const
{
    // An index kept from before the list shrank can still be valid yet point past the end.
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return {};
    const DatabaseListItem& item = m_databases[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return item.name;
    case countRole: return item.numberOfTables;
    case countTextRole: return QLocale().toString(item.numberOfTables);
    default: return {};
    }
}

QHash<int, QByteArray> DatabaseListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(countRole, "numberOfTables");
    names.insert(countTextRole, "numberOfTablesText");
    return names;
}

void DatabaseListModel::setDatabases(std::vector<DatabaseListItem> databases)
{
    // Set before the equality check, so that a first list that is empty still turns the title from
    // "Databases" into "Databases (0)".
    m_wasSet = true;
    // An unchanged list causes no reset, and the view keeps its selection.
    if (databases == m_databases)
        return;
    beginResetModel();
    m_databases = std::move(databases);
    endResetModel();
}

int DatabaseListModel::rowOf(const QString& name) const
{
    for (size_t i = 0; i < m_databases.size(); ++i)
        if (m_databases[i].name == name)
            return int(i);
    return -1;
}

QString DatabaseListModel::title() const
{
    // The noun is compared untranslated; any text other than "Schemas" gives "Databases".
    const QString noun = m_noun == QLatin1String("Schemas") ? ListTexts::tr("Schemas") : ListTexts::tr("Databases");
    if (!m_wasSet)
        return noun;
    return QStringLiteral("%1 (%2)").arg(noun, QLocale().toString(qulonglong(m_databases.size())));
}

TableListModel::TableListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

int TableListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_filtered.size());
}

QVariant TableListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole: return m_filtered.at(index.row());
    default: return {};
    }
}

// Shows the new list whole; a filter applies again only at the next setQuery().
void TableListModel::setTables(QStringList tables)
{
    m_wasSet = true;
    beginResetModel();
    m_all = std::move(tables);
    m_filtered = m_all;
    endResetModel();
}

// Filters m_all, not the previous result, so shortening the query brings names back. Case is
// ignored and blanks count: "ord" keeps "Orders" and "order_items" but not "users".
void TableListModel::setQuery(const QString& query)
{
    m_query = query;
    const QString lowered = query.toLower();
    QStringList filtered;
    if (lowered.isEmpty()) {
        filtered = m_all;
    } else {
        for (const QString& table : m_all)
            if (table.toLower().contains(lowered))
                filtered.append(table);
    }
    beginResetModel();
    m_filtered = std::move(filtered);
    endResetModel();
}

// A row among the filtered names, matched with case; -1 when the filter hides the name.
int TableListModel::rowOf(const QString& name) const
{
    return int(m_filtered.indexOf(name));
}

QString TableListModel::title() const
{
    if (!m_wasSet)
        return ListTexts::tr("Tables");
    return ListTexts::tr("Tables (%1)").arg(m_filtered.size());
}

} // namespace vorn
