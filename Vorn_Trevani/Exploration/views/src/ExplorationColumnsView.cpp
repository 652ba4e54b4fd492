#include "VornTrevani/ExplorationViews/ExplorationColumnsView.h"

#include "VornTrevani/ControlsViews/FilterField.h"
#include "VornTrevani/Exploration/ColumnSearch.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

namespace vorn {

ExplorationColumnsView::ExplorationColumnsView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationColumns"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* title = new QLabel(tr("Columns"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_search = new FilterField(this);
    m_search->setObjectName(QStringLiteral("ExplorationColumnSearch"));
    m_search->setFilterOptions({columnTypeFilterOption()});
    m_search->textField()->setPlaceholderText(tr("Search Columns"));
    m_search->textField()->setAccessibleName(tr("Search columns"));
    m_model = new ExplorationColumnsModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("ExplorationColumnList"));
    m_list->setAccessibleName(tr("Columns"));
    m_list->setModel(m_model);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setDragEnabled(true);
    m_list->setDragDropMode(QAbstractItemView::DragOnly);
    m_list->setDefaultDropAction(Qt::CopyAction);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(title);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);

    connect(m_search, &FilterField::filterStateChanged, this, [this](const FilterState& state) {
        m_filter = state;
        refilter();
    });
    connect(m_list, &QListView::activated, this, [this](const QModelIndex& index) {
        emit columnActivated(index.data(Qt::DisplayRole).toString().toStdString());
    });
}

void ExplorationColumnsView::setColumns(std::vector<SchemaItem> columns, std::optional<Uuid> frameId)
{
    m_all = std::move(columns);
    m_frameId = frameId;
    refilter();
}

void ExplorationColumnsView::refilter()
{
    // Typed text counts as a name token until it becomes one.
    std::vector<Filter> filters = m_filter.filters;
    if (!m_filter.value.trimmed().isEmpty())
        filters.push_back(Filter::typed(m_filter.value.trimmed()));
    m_model->setColumns(filterColumnsBySearch(m_all, filters), m_frameId);
}

} // namespace vorn
