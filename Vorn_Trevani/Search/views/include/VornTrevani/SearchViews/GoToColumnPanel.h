#pragma once
// The panel of File > Go to Column…: the user types part of a column's name
// and the columns of the offered frames are listed best first (ColumnSearch:
// equal, prefix, substring, characters in order; the text as typed, spaces
// counting), each row a GoToColumnCollectionViewItem. It opens with an empty
// list. Return or a click chooses the selected column: onColumnSelected
// receives it, then the panel hides; every hiding calls onHide with the
// chosen column, or with none (Escape, a click elsewhere).
//
// It knows nothing of windows: its creator brings the column's frame into
// view. Main thread only; a new panel for every opening.

#include "VornTrevani/Search/ColumnSearch.h"
#include "VornTrevani/SearchViews/AbstractSearchPanel.h"

#include <functional>
#include <optional>

namespace vorn {

class GoToColumnCollectionViewItem;

class GoToColumnPanel : public AbstractSearchPanel,
                        private SearchPanelDataSource,
                        private SearchPanelDelegate,
                        private SearchPanelViewProvider {
    Q_OBJECT

public:
    GoToColumnPanel(std::vector<FrameColumn> columns, SearchPanelConfiguration configuration, QWidget* parent = nullptr);

    std::function<void(const FrameColumn& column)> onColumnSelected;
    std::function<void(const std::optional<FrameColumn>& column)> onHide;

    // The whole ranked list of the last search (the panel shows its first
    // maxResults).
    [[nodiscard]] const std::vector<ColumnSearchResult>& listedColumns() const noexcept { return m_listed; }
    [[nodiscard]] GoToColumnCollectionViewItem* rowView() const noexcept { return m_rows; }

private:
    std::vector<SearchResultItem> searchResults(const QString& term) override;
    void searchPanelWillShow(AbstractSearchPanel& panel) override;
    void searchPanelDidSelect(AbstractSearchPanel& panel, const SearchableItem& item, int row) override;
    void searchPanelDidHide(AbstractSearchPanel& panel, const SearchableItem* selectedItem) override;
    QAbstractItemDelegate* rowDelegate(AbstractSearchPanel& panel) override;

    std::vector<FrameColumn> m_columns;
    std::vector<ColumnSearchResult> m_listed;
    GoToColumnCollectionViewItem* m_rows = nullptr;
};

} // namespace vorn
