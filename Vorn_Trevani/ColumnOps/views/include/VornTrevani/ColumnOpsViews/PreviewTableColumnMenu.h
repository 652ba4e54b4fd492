#pragma once
// The menu of a column header of a frame's preview table. It knows only
// column indexes: every choice goes to its delegate (the preview table's
// controller), which turns it into column operations or sheets. Items the
// table's features do not allow show disabled, and so do the items of sheets
// the window cannot show. Without a delegate every choice plays the alert
// sound and does nothing.
//
// Main thread only. The delegate must outlive the menu.

#include "VornTrevani/Document/IndexSet.h"

#include <VornCore/Types/CastableType.h>

#include <QMenu>

#include <cstdint>
#include <functional>
#include <vector>

namespace vorn {

class DocumentSheetsManager;
class PreviewTableColumnMenu;

enum class ColumnMenuSortOrder { ascending, descending, custom };
enum class ColumnMenuDropDuplicatesOption { keepOne, dropAll };

class ColumnMenuDelegate {
public:
    virtual ~ColumnMenuDelegate() = default;
    virtual void columnMenuCast(PreviewTableColumnMenu& menu, const IndexSet& target, const CastableType& type) = 0;
    virtual void columnMenuTrim(PreviewTableColumnMenu& menu, const IndexSet& target) = 0;
    virtual void columnMenuUppercase(PreviewTableColumnMenu& menu, const IndexSet& target) = 0;
    virtual void columnMenuLowercase(PreviewTableColumnMenu& menu, const IndexSet& target) = 0;
    virtual void columnMenuSplit(PreviewTableColumnMenu& menu, int64_t anchor) = 0;
    virtual void columnMenuInsert(PreviewTableColumnMenu& menu, int64_t anchor) = 0;
    virtual void columnMenuRename(PreviewTableColumnMenu& menu, int64_t anchor) = 0;
    virtual void columnMenuDuplicate(PreviewTableColumnMenu& menu, const IndexSet& target) = 0;
    virtual void columnMenuSort(PreviewTableColumnMenu& menu, const IndexSet& target, ColumnMenuSortOrder order) = 0;
    virtual void columnMenuGroupBy(PreviewTableColumnMenu& menu, const IndexSet& target) = 0;
    virtual void columnMenuDropDuplicates(PreviewTableColumnMenu& menu, const IndexSet& target,
        ColumnMenuDropDuplicatesOption option) = 0;
    virtual void columnMenuProfile(PreviewTableColumnMenu& menu, const IndexSet& target) = 0;
    virtual void columnMenuShowDetails(PreviewTableColumnMenu& menu, int64_t anchor) = 0;
    // The standard edit commands the menu's Copy, Paste and Delete items send.
    virtual void columnMenuCopy(PreviewTableColumnMenu& menu) = 0;
    virtual void columnMenuPaste(PreviewTableColumnMenu& menu) = 0;
    virtual void columnMenuDelete(PreviewTableColumnMenu& menu) = 0;
};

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

    ColumnMenuDelegate* menuDelegate = nullptr;
    // The alert sound played when there is no delegate.
    std::function<void()> beep;

    // The item with this title, searched through the submenus; for tests and
    // accessibility.
    [[nodiscard]] QAction* findAction(const QString& title) const;

private:
    QAction* addItem(QMenu& menu, const QString& title, bool enabled, void (PreviewTableColumnMenu::*handler)());
    void withDelegate(const std::function<void(ColumnMenuDelegate&)>& call);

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
    void handleProfile();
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
