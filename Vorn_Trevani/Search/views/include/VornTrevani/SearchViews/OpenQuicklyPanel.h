#pragma once
// The panel of File > Open Quickly… (Ctrl+Shift+O): one field over up to 50
// ranked hits of the application's source search — data files, folders and
// projects of the home folder, tables of the accounts, items of the open
// project — each row its name over where it lives. Typing never waits: every
// query runs on the search runner's thread and the newest query's answer
// replaces the list (the first row selected). While the index is being built
// the field reads "Indexing..." (and searching starts by itself once it is
// ready), "Search unavailable" when it failed.
//
// Return or a click chooses the selected hit: onChosen receives it and the
// panel hides; Escape, or a click into another window, hides it without one.
//
// Main thread only. A new panel for every showing.

#include "VornTrevani/Search/OpenQuicklySearchRunner.h"
#include "VornTrevani/SearchViews/AbstractSearchPanel.h"

#include <functional>
#include <memory>

namespace vorn {

class OpenQuicklyPanel : public AbstractSearchPanel, private SearchPanelDataSource {
    Q_OBJECT

public:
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
    [[nodiscard]] const std::vector<OQSearchResultItem>& listedResults() const noexcept { return m_results; }
    [[nodiscard]] OpenQuicklySearchRunner& runner() noexcept { return m_runner; }

    // The second line of a hit's row: the folder of a file, the place of a
    // table, the kind of an item.
    [[nodiscard]] static QString subtitle(const OQSearchResultItem& result);

    bool doCommand(SearchFieldCommand command) override;

private:
    std::vector<QString> searchResults(const AbstractSearchPanel& panel, const QString& query) override;
    void resultsArrived(const QString& query, const std::vector<OQSearchResultItem>& results);
    void showIndexState(SearchIndexState state);
    void choose(int row);

    OpenQuicklySearchRunner m_runner;
    DocumentSearchSnapshot m_document;
    QString m_askedQuery;
    QString m_resultsQuery;
    std::vector<OQSearchResultItem> m_results;
    bool m_applying = false;
};

} // namespace vorn
