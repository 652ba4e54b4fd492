#include "VornTrevani/SearchViews/OpenQuicklyPanel.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

namespace vorn {

namespace {

SearchPanelConfiguration openQuicklyConfiguration(SearchPanelConfiguration configuration)
{
    configuration.panelTitle = OpenQuicklyPanel::tr("Open Quickly");
    configuration.placeholderText = OpenQuicklyPanel::tr("Open Quickly");
    configuration.maxResults = OpenQuicklySearchRunner::limit;
    configuration.panelWidth = 500;
    configuration.itemHeight = 56;
    return configuration;
}

QString homeRelative(const QString& path)
{
    const QString home = QDir::homePath();
    if (path == home)
        return QStringLiteral("~");
    if (path.startsWith(home + QLatin1Char('/')))
        return QStringLiteral("~") + path.mid(home.size());
    return path;
}

} // namespace

OpenQuicklyPanel::OpenQuicklyPanel(std::shared_ptr<FrameSourceSearch> search, DocumentSearchSnapshot document,
    SearchPanelConfiguration configuration, QWidget* parent)
    : AbstractSearchPanel(openQuicklyConfiguration(std::move(configuration)), parent)
    , m_document(std::move(document))
{
    setObjectName(QStringLiteral("OpenQuicklyPanel"));
    searchField()->setAccessibleName(tr("Open Quickly"));
    searchDataSource = this;
    connect(&m_runner, &OpenQuicklySearchRunner::resultsReady, this, &OpenQuicklyPanel::resultsArrived);
    connect(resultsList(), &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { choose(resultsList()->row(item)); });
    setSearch(std::move(search));
}

void OpenQuicklyPanel::setSearch(std::shared_ptr<FrameSourceSearch> search)
{
    if (const auto& previous = m_runner.search())
        disconnect(previous.get(), nullptr, this, nullptr);
    m_runner.setSearch(search);
    if (search) {
        connect(search.get(), &FrameSourceSearch::indexStateChanged, this, &OpenQuicklyPanel::showIndexState);
        showIndexState(search->indexState());
    } else {
        showIndexState(SearchIndexState::failed);
    }
    if (!searchField()->text().isEmpty()) {
        m_askedQuery.clear();
        performSearch();
    }
}

OpenQuicklyPanel::~OpenQuicklyPanel()
{
    m_runner.waitForIdle();
}

QString OpenQuicklyPanel::subtitle(const OQSearchResultItem& result)
{
    if (const auto* local = result.local())
        return homeRelative(QFileInfo(local->path).path());
    if (const auto* external = result.external()) {
        QStringList place;
        for (const char* key : {"catalog", "projectId", "database", "dataset", "schema"})
            if (const QString value = external->externalTable.value(QString::fromLatin1(key)); !value.isEmpty())
                place.append(value);
        return place.join(QStringLiteral(" › "));
    }
    if (const auto* item = result.documentItem()) {
        switch (item->itemType) {
        case DocumentItemType::Frame: return tr("Frame in this project");
        case DocumentItemType::Exploration: return tr("Exploration in this project");
        case DocumentItemType::CanvasChart: return tr("Chart in this project");
        default: return tr("Item in this project");
        }
    }
    return {};
}

std::vector<QString> OpenQuicklyPanel::searchResults(const AbstractSearchPanel&, const QString& query)
{
    // Asked again for the list that just arrived: show it.
    if (!m_applying && query != m_askedQuery) {
        m_askedQuery = query;
        m_runner.run(query, m_document);
    }
    std::vector<QString> rows;
    rows.reserve(m_results.size());
    for (const OQSearchResultItem& result : m_results)
        rows.push_back(result.name() + QLatin1Char('\n') + subtitle(result));
    return rows;
}

void OpenQuicklyPanel::resultsArrived(const QString& query, const std::vector<OQSearchResultItem>& results)
{
    if (query != searchField()->text())
        return; // typed over: the newer query's answer follows
    m_resultsQuery = query;
    m_results = results;
    if (m_results.size() > size_t(configuration().maxResults))
        m_results.erase(m_results.begin() + configuration().maxResults, m_results.end());
    m_applying = true;
    performSearch();
    m_applying = false;
    if (resultsList()->count() > 0)
        resultsList()->setCurrentRow(0);
}

void OpenQuicklyPanel::showIndexState(SearchIndexState state)
{
    switch (state) {
    case SearchIndexState::notStarted:
    case SearchIndexState::building: searchField()->setPlaceholderText(tr("Indexing...")); break;
    case SearchIndexState::ready:
        searchField()->setPlaceholderText(tr("Open Quickly"));
        if (!searchField()->text().isEmpty()) {
            m_askedQuery.clear();
            performSearch();
        }
        break;
    case SearchIndexState::failed: searchField()->setPlaceholderText(tr("Search unavailable")); break;
    }
}

void OpenQuicklyPanel::choose(int row)
{
    if (row < 0 || size_t(row) >= m_results.size())
        return;
    const OQSearchResultItem chosen = m_results[size_t(row)];
    hidePanel(row);
    if (onChosen)
        onChosen(chosen);
}

bool OpenQuicklyPanel::doCommand(SearchFieldCommand command)
{
    if (command == SearchFieldCommand::insertNewline) {
        choose(resultsList()->currentRow());
        return true;
    }
    return AbstractSearchPanel::doCommand(command);
}

} // namespace vorn
