#include "VornTrevani/SearchViews/GoToColumnPanel.h"

#include <QListWidget>

namespace vorn {

namespace {

SearchPanelConfiguration goToColumnConfiguration(SearchPanelConfiguration configuration)
{
    configuration.panelTitle = GoToColumnPanel::tr("Go to Column");
    configuration.placeholderText = GoToColumnPanel::tr("Column Name");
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
    searchDataSource = this;
    connect(resultsList(), &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { choose(resultsList()->row(item)); });
}

std::vector<QString> GoToColumnPanel::searchResults(const AbstractSearchPanel&, const QString& query)
{
    m_listed = rankColumns(m_columns, query.trimmed());
    if (m_listed.size() > size_t(configuration().maxResults))
        m_listed.erase(m_listed.begin() + configuration().maxResults, m_listed.end());
    std::vector<QString> rows;
    rows.reserve(m_listed.size());
    for (const ColumnSearchResult& result : m_listed)
        rows.push_back(tr("%1\n%2 · %3")
                .arg(QString::fromStdString(result.column.column.name), result.column.frameName,
                    QString::fromStdString(result.column.column.type.stringTypeRepresentation())));
    return rows;
}

void GoToColumnPanel::choose(int row)
{
    if (row < 0 || size_t(row) >= m_listed.size())
        return;
    const FrameColumn column = m_listed[size_t(row)].column;
    hidePanel(row);
    if (onColumnChosen)
        onColumnChosen(column);
}

bool GoToColumnPanel::doCommand(SearchFieldCommand command)
{
    if (command == SearchFieldCommand::insertNewline) {
        choose(resultsList()->currentRow());
        return true;
    }
    return AbstractSearchPanel::doCommand(command);
}

} // namespace vorn
