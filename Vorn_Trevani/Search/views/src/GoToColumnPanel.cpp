/*
 * Feeds the shared search panel with a fixed list of columns, acting as its data source, delegate
 * and row provider at once. Each search ranks the columns against the term and wraps them as
 * search items. The base class hands these items back on selection and on hiding, where they are
 * cast back to columns for the callbacks.
 */
#include "VornTrevani/SearchViews/GoToColumnPanel.h"

#include "VornTrevani/SearchViews/GoToColumnCollectionViewItem.h"

#include <QLineEdit>

namespace vorn {

namespace {

// These five values replace whatever the caller set; the configuration's other fields pass through
// unchanged.
SearchPanelConfiguration goToColumnConfiguration(SearchPanelConfiguration configuration)
{
    configuration.panelTitle = GoToColumnPanel::tr("Go to Column");
    configuration.placeholderText = GoToColumnPanel::tr("Go to Column...");
    configuration.maxResults = 50;
    configuration.panelWidth = 500;
    configuration.itemHeight = 50;
    return configuration;
}

} // namespace

GoToColumnPanel::GoToColumnPanel(std::vector<FrameColumn> columns, SearchPanelConfiguration configuration,
    QWidget* parent)
    : AbstractSearchPanel(goToColumnConfiguration(std::move(configuration)), parent)
    , m_columns(std::move(columns))
{
    setObjectName(QStringLiteral("GoToColumnPanel"));
    // The row view gets a function, not a string, so it reads the field's text as it is at the
    // time of asking.
    m_rows = new GoToColumnCollectionViewItem([this] { return searchField()->text(); }, this);
    setSearchDataSource(this);
    setSearchDelegate(this);
    setViewProvider(this);
}

std::vector<SearchResultItem> GoToColumnPanel::searchResults(const QString& term)
{
    m_listed = rankColumns(m_columns, term);
    std::vector<SearchResultItem> results;
    results.reserve(m_listed.size());
    for (const ColumnSearchResult& result : m_listed)
        results.push_back({std::make_shared<ColumnSearchItemAdapter>(result.column), result.matchResult});
    return results;
}

void GoToColumnPanel::searchPanelWillShow(AbstractSearchPanel&)
{
    // Runs a search for the empty term, so ranking happens before anything is typed. Text already
    // in the field is left alone.
    if (!m_columns.empty() && searchField()->text().isEmpty())
        performSearch(QString());
}

void GoToColumnPanel::searchPanelDidSelect(AbstractSearchPanel&, const SearchableItem& item, int)
{
    if (const auto* column = dynamic_cast<const ColumnSearchItemAdapter*>(&item); column && onColumnSelected)
        onColumnSelected(column->column());
}

void GoToColumnPanel::searchPanelDidHide(AbstractSearchPanel&, const SearchableItem* selectedItem)
{
    if (!onHide)
        return;
    // The cast also takes a null selectedItem and gives null for it, so hiding without a choice
    // reports nullopt.
    const auto* column = dynamic_cast<const ColumnSearchItemAdapter*>(selectedItem);
    onHide(column ? std::optional<FrameColumn>(column->column()) : std::nullopt);
}

QAbstractItemDelegate* GoToColumnPanel::rowDelegate(AbstractSearchPanel&)
{
    return m_rows;
}

} // namespace vorn
