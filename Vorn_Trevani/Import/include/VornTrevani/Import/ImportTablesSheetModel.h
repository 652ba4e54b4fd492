#pragma once
// The state of one import-tables sheet, without its window: the groups and
// tables it offers (built from the request when the sheet appears), the row
// highlighted in its tree (a group's or a table's id), the checkboxes, each
// table's read options, the Import button's title, and Import itself.
//
// Import checks first, on a pool thread, that every workbook of the checked
// tables is still there, unchanged since the sheet opened or still holding
// each checked sheet; only then, on the main thread, are all the frames
// made and added to the document in one undoable step. A workbook that
// vanished or lost a sheet is an error the sheet shows (importFailed), and
// nothing is added.
//
// ImportTablesTreeModel is the tree over the same groups: a group row per
// workbook (its checkbox three-state: none, some or all of its tables
// checked; checking it checks all unless all were, then none), a table row
// per sheet with its checkbox.
//
// Main thread only; the model and its tree live as long as the sheet.

#include "VornTrevani/Import/ImportTables.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vorn {

class DataFrame;
class Document;
class ImportTablesSheetModel;

class ImportTablesTreeModel final : public QAbstractItemModel {
    Q_OBJECT

public:
    // idRole: the row's group or table id (UUID text); isLoadingRole: a
    // group whose tables are still being listed (no checkbox then);
    // isGroupRole.
    enum Role { idRole = Qt::UserRole + 1, isLoadingRole, isGroupRole };

    explicit ImportTablesTreeModel(ImportTablesSheetModel& sheet, QObject* parent = nullptr);

    [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // The row of a group's or a table's id; invalid for an unknown id.
    [[nodiscard]] QModelIndex indexOf(const Uuid& id) const;
    [[nodiscard]] std::optional<Uuid> idOf(const QModelIndex& index) const;

private:
    friend class ImportTablesSheetModel;
    void groupsReset();
    void checksChanged();

    ImportTablesSheetModel& m_sheet;
};

// What one Import did: the frames it added, or why it added none.
struct ImportTablesOutcome {
    std::vector<std::shared_ptr<DataFrame>> frames;
    QString error; // empty on success
};

class ImportTablesSheetModel final : public QObject {
    Q_OBJECT

public:
    // `openInTabs` opens the frames of an import as the user's file-open
    // setting says (DocumentActions' openItemsInTabs in the application).
    using OpenInTabs = std::function<void(Document& document, const std::vector<std::shared_ptr<DataFrame>>& frames)>;

    ImportTablesSheetModel(Document& document, ImportTablesItem item, OpenInTabs openInTabs = {}, QObject* parent = nullptr);

    [[nodiscard]] const ImportTablesItem& item() const noexcept { return m_item; }
    [[nodiscard]] Document* document() const;
    [[nodiscard]] ImportTablesTreeModel* treeModel() const noexcept { return m_tree; }

    [[nodiscard]] const std::vector<GroupToImport>& groups() const noexcept { return m_groups; }
    [[nodiscard]] const std::optional<Uuid>& selection() const noexcept { return m_selection; }
    [[nodiscard]] bool isLoading() const noexcept { return m_isLoading; }
    [[nodiscard]] bool isImporting() const noexcept { return m_isImporting; }

    // The groups of the request; the first table of each checked, the first
    // of them highlighted, each sheet's header option set to whether its
    // first row names its columns (PreviewEngine::detectExcelHeaders, as CSV
    // discovery judges a first line). Run when the sheet appears. With the
    // document's engine, the sheet stays loading while a pool thread reads
    // the workbooks (loadingChanged ends it); without one, the groups come
    // at once with the options as made. Also notes each workbook's size and
    // time of change, which Import compares.
    void loadGroups();

    void setSelection(std::optional<Uuid> selection);
    // The highlighted table, the highlighted group, or neither.
    [[nodiscard]] const TableToImport* selectedTable() const;
    [[nodiscard]] const GroupToImport* selectedGroup() const;
    [[nodiscard]] std::optional<size_t> groupIndex(const Uuid& id) const;

    void setTableChecked(const Uuid& tableId, bool checked);
    // The group's checkbox clicked.
    void toggleGroup(const Uuid& groupId);
    // Space in the tree: the highlighted row (a group that allows it, or a table).
    bool toggleSelectedRow();
    // The group page's Select All (allSelected false) or Deselect All (true).
    void setAllSelected(size_t groupIndex, bool allSelected);
    // New read options of a table: stored, and the table highlighted again
    // (selectionChanged), so its preview is read again.
    void applyTableOptions(const Uuid& tableId, std::optional<AnySourceOption> options);

    [[nodiscard]] size_t selectedTableCount() const { return vorn::selectedTableCount(m_groups); }
    [[nodiscard]] QString importButtonTitle() const { return vorn::importButtonTitle(selectedTableCount()); }
    [[nodiscard]] bool canImport() const { return selectedTableCount() > 0 && !m_isImporting; }

    // Checks the workbooks off the main thread, then adds a frame per
    // checked table (see the top); importFinished or importFailed follows on
    // a later turn. Nothing while an import runs or for a request that is
    // not of workbooks.
    void importTables();
    // Where the frames of an Import go, the first one's rectangle and each
    // next one 50 points right and down: the request's location, else the
    // origin of the canvas's placement rectangle; the rectangle's size.
    [[nodiscard]] QRectF firstFrameRect() const;

signals:
    void groupsChanged();
    void selectionChanged();
    // A table's checkbox or options, or a group's checkboxes, changed.
    void checksChanged();
    void loadingChanged();
    void importStarted();
    void importFinished(const vorn::ImportTablesOutcome& outcome);
    void importFailed(const QString& error);

private:
    struct Fingerprint {
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Fingerprint&) const = default;
    };
    TableToImport* mutableTable(const Uuid& id);
    void showGroups(LoadedGroups loaded);
    void finishImport(const std::vector<TableToImport>& checked, const QString& problem);

    QPointer<Document> m_document;
    ImportTablesItem m_item;
    OpenInTabs m_openInTabs;
    std::vector<GroupToImport> m_groups;
    std::optional<Uuid> m_selection;
    bool m_isLoading = true;
    bool m_isImporting = false;
    std::map<QString, Fingerprint> m_fingerprints;
    ImportTablesTreeModel* m_tree = nullptr;
};

} // namespace vorn
