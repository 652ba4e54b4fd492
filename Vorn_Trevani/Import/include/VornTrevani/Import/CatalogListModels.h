#pragma once
// The catalog columns of the remote table chooser as item models: the
// databases (or PostgreSQL's schemas) with their table counts, and the
// tables of the chosen database with the column's search.
//
// DatabaseListModel: Display is the name, countRole the number of tables,
// countTextRole that number in the user's locale ("1,234"), ToolTip the
// name; its title is "Databases (N)" (N grouped), "Schemas (N)" for the
// PostgreSQL schema column, and the noun alone before rows were first set.
//
// TableListModel: the tables in the owner's order narrowed by the search
// (a lower-cased substring of the lower-cased name); its title "Tables (N)"
// counts the rows shown, without grouping ("Tables" before rows were first
// set). Empty, it stands for "No Database Selected".
//
// Main thread only.

#include "VornTrevani/Import/RemoteTableSelection.h"

#include <QAbstractListModel>
#include <QStringList>

#include <vector>

namespace vorn {

class DatabaseListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { countRole = Qt::UserRole + 1, countTextRole };

    // `headerNoun`: "Databases" or "Schemas" (shown translated).
    explicit DatabaseListModel(QString headerNoun, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const std::vector<DatabaseListItem>& databases() const noexcept { return m_databases; }
    // Replaces the rows (a reset) when they differ.
    void setDatabases(std::vector<DatabaseListItem> databases);
    [[nodiscard]] int rowOf(const QString& name) const;
    [[nodiscard]] QString title() const;

private:
    QString m_noun;
    std::vector<DatabaseListItem> m_databases;
    bool m_wasSet = false;
};

class TableListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TableListModel(QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Every table of the database; the rows shown become all of them (the
    // search text is kept but not applied until it changes).
    void setTables(QStringList tables);
    [[nodiscard]] const QStringList& allTables() const noexcept { return m_all; }
    [[nodiscard]] const QStringList& filteredTables() const noexcept { return m_filtered; }
    void setQuery(const QString& query);
    [[nodiscard]] const QString& query() const noexcept { return m_query; }
    [[nodiscard]] int rowOf(const QString& name) const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool isEmpty() const { return m_all.isEmpty(); }

private:
    QStringList m_all;
    QStringList m_filtered;
    QString m_query;
    bool m_wasSet = false;
};

} // namespace vorn
