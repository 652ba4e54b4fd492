/*
 * Lays the column cards out in two columns while keeping widgets only for the rows near the
 * visible rectangle. New columns, a new visible rectangle and a change of width all lead to
 * place(), which sends cards that left the band to m_pool and fills the band through takeCard.
 * Cards are tracked by column name: m_live holds those in the band, m_pool the hidden ones in the
 * order they were released. Until setVisibleRect has given a non-empty rectangle, no card is made.
 */
#include "VornTrevani/ProfileViews/ProfileCardGrid.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/ProfileViews/ProfileColumnCard.h"

#include <QResizeEvent>

#include <algorithm>

namespace vorn {

ProfileCardGrid::ProfileCardGrid(DataFramePtr frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(std::move(frame))
{
    setObjectName(QStringLiteral("ProfileCardGrid"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Only stored; the cards show its answer from the next place(). It may be empty, which counts as
// not fetching.
void ProfileCardGrid::setFetchingPredicate(std::function<bool(const ProfileColumnData&)> isFetching)
{
    m_isFetching = std::move(isFetching);
}

void ProfileCardGrid::setColumns(std::vector<ProfileColumnData> columns)
{
    const int before = totalHeight();
    m_columns = std::move(columns);
    m_index.clear();
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_index.emplace(m_columns[i].name, i);
    if (totalHeight() != before)
        updateGeometry();
    setFixedHeight(totalHeight());
    // Needed even at an unchanged height, as it hands the new column data to cards already in
    // place.
    place();
}

void ProfileCardGrid::setVisibleRect(const QRect& visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    place();
}

int ProfileCardGrid::totalHeight() const
{
    // Rounds up: 5 columns take 3 rows, with 2 spacings between them.
    const int rows = static_cast<int>((m_columns.size() + 1) / 2);
    return rows == 0 ? 0 : rows * cardHeight + (rows - 1) * spacing;
}

QSize ProfileCardGrid::sizeHint() const
{
    return {2 * 320 + spacing, totalHeight()};
}

QSize ProfileCardGrid::minimumSizeHint() const
{
    return sizeHint();
}

QRect ProfileCardGrid::geometryAt(size_t index) const
{
    const int cardWidth = std::max(1, (width() - spacing) / 2);
    const int row = static_cast<int>(index / 2);
    const int column = static_cast<int>(index % 2);
    return {column * (cardWidth + spacing), row * (cardHeight + spacing), cardWidth, cardHeight};
}

QRect ProfileCardGrid::cardGeometry(const std::string& column) const
{
    const auto found = m_index.find(column);
    return found != m_index.end() ? geometryAt(found->second) : QRect();
}

// Null for a column whose card is pooled or was never made, not just for an unknown name.
ProfileColumnCard* ProfileCardGrid::card(const std::string& column) const
{
    const auto found = m_live.find(column);
    return found != m_live.end() ? found->second : nullptr;
}

void ProfileCardGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width())
        place();
}

// The limit is a soft one: with an empty pool a new card is made whatever the count.
ProfileColumnCard* ProfileCardGrid::takeCard(const std::string& column)
{
    // Its own last card first: the chart is still the column's.
    auto found = std::find_if(m_pool.begin(), m_pool.end(),
        [&](ProfileColumnCard* card) { return card->column() && card->column()->name == column; });
    // Then a new one while there are few, so that columns scrolled away
    // and back keep theirs; then the one pooled longest ago.
    if (found == m_pool.end() && cardCount() >= maximumCards && !m_pool.empty())
        found = m_pool.begin();
    if (found != m_pool.end()) {
        ProfileColumnCard* card = *found;
        m_pool.erase(found);
        return card;
    }
    auto* card = new ProfileColumnCard(m_frame, this);
    connect(card, &ProfileColumnCard::chartChoicesChanged, this, &ProfileCardGrid::chartChoicesChanged);
    return card;
}

void ProfileCardGrid::place()
{
    // The rows in view and a screen's height either side.
    std::vector<size_t> wanted;
    if (!m_visible.isEmpty() && !m_columns.empty()) {
        const int margin = m_visible.height();
        // Clamped before the cast, as a negative value would turn into a huge row number. For a
        // view at 1000 that is 600 high, the band is 400 to 2199; if a row took 300, that would be
        // rows 1 to 7, indexes 2 to 15.
        const int top = std::max(0, m_visible.top() - margin);
        const int bottom = m_visible.bottom() + margin;
        const int rowHeight = cardHeight + spacing;
        const size_t firstRow = static_cast<size_t>(top / rowHeight);
        const size_t lastRow = static_cast<size_t>(std::max(0, bottom) / rowHeight);
        for (size_t index = firstRow * 2; index < m_columns.size() && index <= lastRow * 2 + 1; ++index)
            wanted.push_back(index);
    }
    // Cards leaving the band go back to the pool.
    std::map<std::string, size_t> keep;
    for (const size_t index : wanted)
        keep.emplace(m_columns[index].name, index);
    // Runs before cards are taken, so that those released here can be used again in the same pass.
    for (auto it = m_live.begin(); it != m_live.end();) {
        if (keep.contains(it->first)) {
            ++it;
            continue;
        }
        it->second->setAttached(false);
        it->second->hide();
        m_pool.push_back(it->second);
        it = m_live.erase(it);
    }
    for (const size_t index : wanted) {
        const ProfileColumnData& column = m_columns[index];
        ProfileColumnCard*& card = m_live[column.name];
        if (!card)
            card = takeCard(column.name);
        card->configure(column, m_isFetching && m_isFetching(column));
        card->setGeometry(geometryAt(index));
        card->show();
        const QRect area = geometryAt(index);
        // A card can be live yet detached: the band above counts whole rows with their spacing,
        // while this tests the card's own rectangle, sideways too.
        card->setAttached(m_visible.intersects(area.adjusted(0, -m_visible.height(), 0, m_visible.height())));
    }
}

} // namespace vorn
