#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"

#include "SharedFrame.h"

#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <VornCore/Preview/Schema.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

DataFrameDistributions::ColumnWindowOpener& columnWindowOpener()
{
    static DataFrameDistributions::ColumnWindowOpener opener;
    return opener;
}

} // namespace

void DataFrameDistributions::setColumnWindowOpener(ColumnWindowOpener opener)
{
    columnWindowOpener() = std::move(opener);
}

DataFrameDistributions::DataFrameDistributions(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_center(NotificationCenter::shared())
{
    setObjectName(QStringLiteral("DataFrameDistributions"));
    setAccessibleName(tr("Distributions"));
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    m_strip = new QWidget;
    m_strip->setObjectName(QStringLiteral("DistributionStrip"));
    m_stripLayout = new QHBoxLayout(m_strip);
    m_stripLayout->setContentsMargins(8, 8, 8, 8);
    m_stripLayout->setSpacing(8);
    m_stripLayout->addStretch(1);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("DistributionGrid"));
    m_scroll->setAccessibleName(tr("Column Distributions"));
    m_scroll->setWidget(m_strip);
    m_scroll->setWidgetResizable(true);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateAttachments(); });
    m_placeholder = new QLabel(tr("Computing distributions…"), this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setForegroundRole(QPalette::PlaceholderText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_placeholder, 1);
    setFocusProxy(m_scroll);

    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & (FrameChange::distributions | FrameChange::schema))
                reload();
        });
    // A view (not the frame) answers which columns it shows: the frame keeps
    // only a callback, which must not outlive this view.
    frame.visibleDistributionColumns = [this] { return visibleColumns(); };
    reload();
}

DataFrameDistributions::~DataFrameDistributions()
{
    dataFrame().visibleDistributionColumns = nullptr;
}

DistributionColumnItem* DataFrameDistributions::item(const std::string& column) const
{
    for (DistributionColumnItem* item : m_items)
        if (item->column() == column)
            return item;
    return nullptr;
}

std::vector<std::string> DataFrameDistributions::visibleColumns() const
{
    std::vector<std::string> names;
    const QRect viewport(m_scroll->horizontalScrollBar()->value(), 0, std::max(m_scroll->viewport()->width(), itemWidth),
        std::max(1, m_strip->height()));
    for (DistributionColumnItem* item : m_items)
        if (item->geometry().intersects(viewport) || !isVisible())
            names.push_back(item->column());
    return names;
}

void DataFrameDistributions::rebuildItems(const std::vector<std::pair<std::string, CastableType>>& columns)
{
    bool same = columns.size() == m_items.size();
    for (size_t i = 0; same && i < columns.size(); ++i)
        same = m_items[i]->column() == columns[i].first && m_items[i]->type() == columns[i].second;
    if (same)
        return;
    // Cards of columns that stay keep their chart's state (range, options).
    std::map<std::string, DistributionColumnItem*> old;
    for (DistributionColumnItem* item : m_items) {
        m_stripLayout->removeWidget(item);
        old[item->column()] = item;
    }
    m_items.clear();
    const DataFramePtr frame = sharedFrame(dataFrame());
    for (const auto& [name, type] : columns) {
        DistributionColumnItem* card = nullptr;
        if (auto found = old.find(name); found != old.end() && found->second->type() == type) {
            card = found->second;
            old.erase(found);
        } else {
            card = new DistributionColumnItem(frame, name, type, m_center, m_strip);
            card->setFixedWidth(itemWidth);
            // Offered only where the application makes column windows.
            card->setOpenInWindowAvailable(bool(columnWindowOpener()));
            connect(card, &DistributionColumnItem::openInWindowRequested, this, [this](const std::string& column) {
                if (const ColumnWindowOpener& open = columnWindowOpener())
                    open(dataFrame(), column);
            });
        }
        m_stripLayout->insertWidget(int(m_items.size()), card);
        m_items.push_back(card);
    }
    for (auto& [name, card] : old)
        delete card;
}

void DataFrameDistributions::reload()
{
    // Held while the cards are filled: the next snapshot may replace it.
    const FrameStatePtr state = dataFrame().state();
    std::vector<std::pair<std::string, CastableType>> columns;
    if (state->schema)
        for (const SchemaItem& column : state->schema->columns)
            columns.emplace_back(column.name, column.type);
    const auto& distributions = *state->distributions;
    rebuildItems(columns);
    for (DistributionColumnItem* card : m_items)
        card->update(*state);
    const bool empty = m_items.empty();
    m_placeholder->setText(state->schema && distributions.columns ? tr("No distributions") : tr("Computing distributions…"));
    m_placeholder->setVisible(empty);
    m_scroll->setVisible(!empty);
    QTimer::singleShot(0, this, [this] { updateAttachments(); });
}

void DataFrameDistributions::updateAttachments()
{
    const int left = m_scroll->horizontalScrollBar()->value();
    const int width = m_scroll->viewport()->width();
    // One card's width either side is drawn before it scrolls into view.
    const QRect near(left - itemWidth, 0, width + 2 * itemWidth, std::max(1, m_strip->height()));
    for (DistributionColumnItem* card : m_items)
        card->chart()->setAttached(isVisible() && card->geometry().intersects(near));
}

void DataFrameDistributions::resizeEvent(QResizeEvent* event)
{
    DataFrameWidget::resizeEvent(event);
    QTimer::singleShot(0, this, [this] { updateAttachments(); });
}

void DataFrameDistributions::focusInEvent(QFocusEvent* event)
{
    DataFrameWidget::focusInEvent(event);
    m_scroll->setFocus();
}

} // namespace vorn
