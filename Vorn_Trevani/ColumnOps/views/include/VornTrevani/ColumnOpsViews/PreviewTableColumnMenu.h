#pragma once
// The menu of a column header of a frame's preview table. It knows only
// column indexes: every choice is a request signal (with the columns it acts
// on, `target`, or the clicked column, `anchor`) that the preview table's
// request relay turns into column operations or sheets. Items the table's
// features do not allow show disabled, and so do the items of sheets the
// window cannot show.
//
// Main thread only.

#include "VornTrevani/Document/IndexSet.h"

#include <VornCore/Types/CastableType.h>

#include <QMenu>

#include <cstdint>
#include <vector>

namespace vorn {

class DocumentSheetsManager;

enum class ColumnMenuSortOrder { ascending, descending, custom };
enum class ColumnMenuDropDuplicatesOption { keepOne, dropAll };

class PreviewTableColumnMenu : public QMenu {
    Q_OBJECT

public:
    // `types`: the distinct types of the target columns; `features`: the
    // preview table's feature bits (PreviewTableFeature's raw value);
    // `sheets`: the sheets of the table's document, read once, for whether
    // its window shows the split, sort and group-by sheets (none: it shows
    // none of them).
    PreviewTableColumnMenu(int64_t anchor, IndexSet target, std::vector<CastableType> types, int64_t features,
        const DocumentSheetsManager* sheets, QWidget* parent = nullptr);

    [[nodiscard]] int64_t anchor() const noexcept { return m_anchor; }
    [[nodiscard]] const IndexSet& target() const noexcept { return m_target; }

    // The item with this title, searched through the submenus; for tests and
    // accessibility.
    [[nodiscard]] QAction* findAction(const QString& title) const;

signals:
    void castRequested(const vorn::IndexSet& target, const vorn::CastableType& type);
    void trimRequested(const vorn::IndexSet& target);
    void uppercaseRequested(const vorn::IndexSet& target);
    void lowercaseRequested(const vorn::IndexSet& target);
    void splitRequested(qint64 anchor);
    void insertRequested(qint64 anchor);
    void renameRequested(qint64 anchor);
    void duplicateRequested(const vorn::IndexSet& target);
    void sortRequested(const vorn::IndexSet& target, vorn::ColumnMenuSortOrder order);
    void groupByRequested(const vorn::IndexSet& target);
    void dropDuplicatesRequested(const vorn::IndexSet& target, vorn::ColumnMenuDropDuplicatesOption option);
    // An entry a page registered for the column menu (PageMenuEntries.h,
    // named `entry`): the host opens it for its frame.
    void pageEntryRequested(const vorn::IndexSet& target, const QString& entry);
    void showDetailsRequested(qint64 anchor);
    // The standard edit commands the menu's Copy, Paste and Delete items send.
    void copyRequested();
    void pasteRequested();
    void deleteRequested();

private:
    QAction* addItem(QMenu& menu, const QString& title, bool enabled, void (PreviewTableColumnMenu::*handler)());

    void handleShowDetails();
    void handleTrim();
    void handleUppercase();
    void handleLowercase();
    void handleSplit();
    void handleInsert();
    void handleRename();
    void handleDuplicate();
    void handleCopy();
    void handlePaste();
    void handleDelete();
    void handleSortAscending();
    void handleSortDescending();
    void handleSortCustom();
    void handleGroupBy();
    void handleKeepOneOccurrence();
    void handleDropAllOccurrences();

    int64_t m_anchor;
    IndexSet m_target;
};

// The first action titled `title` in `menu` or its submenus (depth first).
[[nodiscard]] QAction* findMenuAction(const QMenu& menu, const QString& title);

} // namespace vorn
