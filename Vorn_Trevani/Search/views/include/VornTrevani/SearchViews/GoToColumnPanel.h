#pragma once
// The panel of File > Go to Column: the user types part of a column's name
// and the columns of the offered frames are listed best first (ColumnSearch:
// equal, prefix, substring, characters in order), each row the column's name
// over its frame's name and type. Return or a click chooses the selected
// column: it goes to onColumnChosen and the panel hides; Escape hides it
// without a choice.
//
// It knows nothing of windows: its creator brings the column's frame into
// view. Main thread only.

#include "VornTrevani/Search/ColumnSearch.h"
#include "VornTrevani/SearchViews/AbstractSearchPanel.h"

#include <functional>

namespace vorn {

class GoToColumnPanel : public AbstractSearchPanel, private SearchPanelDataSource {
    Q_OBJECT

public:
    GoToColumnPanel(std::vector<FrameColumn> columns, SearchPanelConfiguration configuration, QWidget* parent = nullptr);

    std::function<void(const FrameColumn& column)> onColumnChosen;

    // The columns listed for the field's text, in their order.
    [[nodiscard]] const std::vector<ColumnSearchResult>& listedColumns() const noexcept { return m_listed; }

    bool doCommand(SearchFieldCommand command) override;

private:
    std::vector<QString> searchResults(const AbstractSearchPanel& panel, const QString& query) override;
    void choose(int row);

    std::vector<FrameColumn> m_columns;
    std::vector<ColumnSearchResult> m_listed;
};

} // namespace vorn
