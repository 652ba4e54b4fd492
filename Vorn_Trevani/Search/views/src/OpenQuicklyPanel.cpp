#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"

#include "VornTrevani/SearchViews/QuickOpenViewItem.h"

#include <QLineEdit>
#include <QListView>

namespace vorn {

namespace {

SearchPanelConfiguration openQuicklyConfiguration(SearchPanelConfiguration configuration)
{
    configuration.panelTitle = OpenQuicklyPanel::tr("Open Quickly");
    configuration.placeholderText = OpenQuicklyPanel::tr("Open Quickly");
    configuration.maxResults = OpenQuicklyPanel::limit;
    configuration.panelWidth = 500;
    configuration.itemHeight = 56;
    // Off the main thread at once: the indexes answer in milliseconds, and a
    // keystroke never waits for them.
    configuration.instantSearch = false;
    configuration.searchDelay = 0;
    return configuration;
}

// Open Quickly's own room: the bar 10 in from the sides, the list 4 under
// it, the rows inset 8 and touching; 65 beside the rows (121 high with one
// row, 401 with six). A key moves the list by as little as shows the row,
// and the panel takes a new height at once.
SearchPanelLayout openQuicklyLayout()
{
    SearchPanelLayout layout;
    layout.barSide = 10;
    layout.listGap = 4;
    layout.listInset = 8;
    layout.rowGap = 0;
    layout.iconSize = 20;
    // The spinner stands in the glass's place, as large.
    layout.spinnerSize = 20;
    layout.rowsPadding = 15;
    layout.rowScroll = SearchPanelLayout::RowScroll::intoView;
    layout.animatesResize = false;
    return layout;
}

} // namespace

OpenQuicklyPanel::OpenQuicklyPanel(std::shared_ptr<FrameSourceSearch> search, DocumentSearchSnapshot document,
    SearchPanelConfiguration configuration, QWidget* parent)
    : AbstractSearchPanel(openQuicklyConfiguration(std::move(configuration)), parent, nullptr, openQuicklyLayout())
    , m_document(std::move(document))
{
    setObjectName(QStringLiteral("OpenQuicklyPanel"));
    searchField()->setObjectName(QStringLiteral("OpenQuicklyTextField"));
    searchField()->setAccessibleName(tr("Open Quickly"));
    resultsList()->setObjectName(QStringLiteral("Results for open quickly query"));
    QFont font = searchField()->font();
    font.setPixelSize(20);
    searchField()->setFont(font);
    m_rows = new QuickOpenViewItem(this);
    setSearchDataSource(this);
    setSearchDelegate(this);
    setViewProvider(this);
    setSearch(std::move(search));
}

OpenQuicklyPanel::~OpenQuicklyPanel()
{
    // The worker asks this panel: it ends before the panel's parts go.
    waitForSearches();
}

void OpenQuicklyPanel::setSearch(std::shared_ptr<FrameSourceSearch> search)
{
    if (const auto previous = currentSearch())
        disconnect(previous.get(), nullptr, this, nullptr);
    {
        std::lock_guard lock(m_searchLock);
        m_search = search;
    }
    if (search) {
        connect(search.get(), &FrameSourceSearch::indexStateChanged, this, &OpenQuicklyPanel::showIndexState);
        connect(search.get(), &FrameSourceSearch::gatheringListingsChanged, this,
            [this] { updateSearchingIndicator(); });
        showIndexState(search->indexState());
    } else {
        showIndexState(SearchIndexState::failed);
    }
    if (!searchField()->text().isEmpty())
        performSearch();
}

std::shared_ptr<FrameSourceSearch> OpenQuicklyPanel::currentSearch() const
{
    std::lock_guard lock(m_searchLock);
    return m_search;
}

std::vector<OQSearchResultItem> OpenQuicklyPanel::listedResults() const
{
    std::vector<OQSearchResultItem> listed;
    for (const SearchResultItem& result : currentResults())
        if (const auto* hit = dynamic_cast<const OpenQuicklySearchItem*>(result.item.get()))
            listed.push_back(hit->result());
    return listed;
}

bool OpenQuicklyPanel::wantsSpinner() const
{
    // The index being built, or a table listing still under way.
    const auto search = currentSearch();
    if (!search)
        return false;
    return search->indexState() == SearchIndexState::notStarted || search->indexState() == SearchIndexState::building
        || search->isGatheringListings();
}

std::vector<SearchResultItem> OpenQuicklyPanel::searchResults(const QString& term)
{
    std::vector<SearchResultItem> results;
    const auto search = currentSearch();
    if (!search)
        return results;
    for (OQSearchResultItem& hit : search->search(term, limit, m_document)) {
        SearchMatchResult match{double(hit.matchResult().weight), writtenRanges(hit.name(), hit.matchResult().matchedParts)};
        results.push_back({std::make_shared<OpenQuicklySearchItem>(std::move(hit)), std::move(match)});
    }
    return results;
}

void OpenQuicklyPanel::searchPanelDidSelect(AbstractSearchPanel&, const SearchableItem& item, int)
{
    if (const auto* hit = dynamic_cast<const OpenQuicklySearchItem*>(&item); hit && onChosen)
        onChosen(hit->result());
}

QAbstractItemDelegate* OpenQuicklyPanel::rowDelegate(AbstractSearchPanel&)
{
    return m_rows;
}

void OpenQuicklyPanel::showIndexState(SearchIndexState state)
{
    switch (state) {
    case SearchIndexState::notStarted:
    case SearchIndexState::building: searchField()->setPlaceholderText(tr("Indexing...")); break;
    case SearchIndexState::ready:
        searchField()->setPlaceholderText(tr("Open Quickly"));
        if (!searchField()->text().isEmpty())
            performSearch();
        break;
    case SearchIndexState::failed: searchField()->setPlaceholderText(tr("Search unavailable")); break;
    }
    updateSearchingIndicator();
}

} // namespace vorn
