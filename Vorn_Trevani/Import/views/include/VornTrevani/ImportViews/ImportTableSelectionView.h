#pragma once
// The remote table chooser: the account and region pop-ups (each shown only
// with two entries or more) above the catalog columns side by side — the
// databases (for PostgreSQL also the schemas) with their table counts, and
// the tables with a search field and, without a database, "No Database
// Selected" — and Cancel with Open. A table opens with Open, Return or a
// double-click; Ctrl+F moves to the search field (and out of it again),
// Escape leaves it.
//
// Everything it shows is the TableChooser's state; every gesture is handed
// to the chooser, and the lists follow.
//
// ImportTableSelectionDatabaseList and ImportTableSelectionTableList are the
// columns; the chooser view owns them.
//
// Main thread only.

#include "VornTrevani/Import/CatalogListModels.h"
#include "VornTrevani/Import/RemoteTableSelection.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSplitter;

namespace vorn {

class ImportTableSelectionDatabaseList final : public QWidget {
    Q_OBJECT

public:
    explicit ImportTableSelectionDatabaseList(QString headerNoun, QWidget* parent = nullptr);

    [[nodiscard]] DatabaseListModel* model() const noexcept { return m_model; }
    [[nodiscard]] QListView* listView() const noexcept { return m_list; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    // The rows, and the one to show selected.
    void setDatabases(std::vector<DatabaseListItem> databases, const std::optional<QString>& selected);

signals:
    void databaseSelected(const QString& name);

private:
    DatabaseListModel* m_model = nullptr;
    QLabel* m_title = nullptr;
    QListView* m_list = nullptr;
    bool m_updating = false;
};

class ImportTableSelectionTableList final : public QWidget {
    Q_OBJECT

public:
    explicit ImportTableSelectionTableList(QWidget* parent = nullptr);

    [[nodiscard]] TableListModel* model() const noexcept { return m_model; }
    [[nodiscard]] QListView* listView() const noexcept { return m_list; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_search; }
    [[nodiscard]] QWidget* emptyState() const noexcept { return m_empty; }
    [[nodiscard]] bool isSearchVisible() const noexcept { return m_searching; }
    // The tables of the chosen database and the one to show selected.
    void setTables(const QStringList& tables, const std::optional<QString>& selected);
    // Ctrl+F: into the search field, or back to the rows.
    void toggleSearch();
    void leaveSearch();

signals:
    void tableSelected(const std::optional<QString>& table);
    void openRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applySearch();
    void showRows();
    void reportSelection();

    TableListModel* m_model = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_search = nullptr;
    QListView* m_list = nullptr;
    QWidget* m_empty = nullptr;
    bool m_searching = false;
    bool m_updating = false;
};

class ImportTableSelectionView final : public QWidget {
    Q_OBJECT

public:
    // Takes the chooser over (it becomes this view's child).
    explicit ImportTableSelectionView(TableChooser* chooser, QWidget* parent = nullptr);

    [[nodiscard]] TableChooser& chooser() const noexcept { return *m_chooser; }
    [[nodiscard]] QComboBox* accountPicker() const noexcept { return m_accounts; }
    [[nodiscard]] QComboBox* regionPicker() const noexcept { return m_regions; }
    [[nodiscard]] ImportTableSelectionDatabaseList* databaseList() const noexcept { return m_databaseList; }
    [[nodiscard]] ImportTableSelectionDatabaseList* schemaList() const noexcept { return m_schemaList; }
    [[nodiscard]] ImportTableSelectionTableList* tableList() const noexcept { return m_tableList; }
    [[nodiscard]] QPushButton* openButton() const noexcept { return m_open; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }

signals:
    // The chosen cached row (remembered already).
    void tableOpened(const vorn::ExternalTableResult& row);
    void cancelled();
    // A usage event: every change of a column's selection, the user's or
    // the chooser's own ("Database Selection Changed" for the database and
    // schema columns, "Database Table Selection Changed" for the tables).
    void usageEvent(const QString& event);

private:
    void refresh();
    void open();

    TableChooser* m_chooser = nullptr;
    QWidget* m_pickerRow = nullptr;
    QComboBox* m_accounts = nullptr;
    QComboBox* m_regions = nullptr;
    QSplitter* m_split = nullptr;
    ImportTableSelectionDatabaseList* m_databaseList = nullptr;
    ImportTableSelectionDatabaseList* m_schemaList = nullptr;
    ImportTableSelectionTableList* m_tableList = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_open = nullptr;
    bool m_refreshing = false;
};

} // namespace vorn
