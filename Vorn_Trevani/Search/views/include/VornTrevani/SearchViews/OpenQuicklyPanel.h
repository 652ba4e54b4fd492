#pragma once
// The panel of File › Open Quickly… (Ctrl+Shift+O): one field over up to 50
// ranked hits of the application's source search — data files, folders and
// projects of the home folder, tables of the accounts, items of the open
// project — each row a QuickOpenViewItem. Typing never waits: every term is
// searched on the panel's worker thread and the newest term's answer
// replaces the list (the first row selected). While the index is being
// built, and while an account's table listing is still being gathered, a
// spinner stands in the magnifying glass's place; the field reads
// "Indexing..." until the index is ready (and searching starts by itself
// then), "Search unavailable" when it failed.
//
// Return or a click chooses the selected hit: onChosen receives it and the
// panel hides; Escape, or a click into another window, hides it without one.
//
// Main thread only. A new panel for every showing.

#include "VornTrevani/Search/FrameSourceSearch.h"
#include "VornTrevani/SearchViews/AbstractSearchPanel.h"

#include <functional>
#include <memory>
#include <mutex>

namespace vorn {

class QuickOpenViewItem;

class OpenQuicklyPanel : public AbstractSearchPanel,
                         private SearchPanelDataSource,
                         private SearchPanelDelegate,
                         private SearchPanelViewProvider {
    Q_OBJECT

public:
    static constexpr int limit = 50;

    // `search` is the application's shared search (may be null: nothing is
    // found); `document` the snapshot of the project that was current.
    OpenQuicklyPanel(std::shared_ptr<FrameSourceSearch> search, DocumentSearchSnapshot document,
        SearchPanelConfiguration configuration, QWidget* parent = nullptr);
    ~OpenQuicklyPanel() override;

    std::function<void(const OQSearchResultItem& chosen)> onChosen;

    // The application made a new search (the file index was rewritten): the
    // field's text is searched again in it.
    void setSearch(std::shared_ptr<FrameSourceSearch> search);

    // The hits the list shows, in its order.
    [[nodiscard]] std::vector<OQSearchResultItem> listedResults() const;

protected:
    [[nodiscard]] bool wantsSpinner() const override;

private:
    std::vector<SearchResultItem> searchResults(const QString& term) override;
    void searchPanelDidSelect(AbstractSearchPanel& panel, const SearchableItem& item, int row) override;
    QAbstractItemDelegate* rowDelegate(AbstractSearchPanel& panel) override;
    void showIndexState(SearchIndexState state);
    [[nodiscard]] std::shared_ptr<FrameSourceSearch> currentSearch() const;

    DocumentSearchSnapshot m_document;
    mutable std::mutex m_searchLock; // the worker reads the search
    std::shared_ptr<FrameSourceSearch> m_search;
    QuickOpenViewItem* m_rows = nullptr;
};

} // namespace vorn
