#pragma once
// The column cards of a profile tab, two to a row, made only for the rows
// in view (and a screen's height either side): a frame of a thousand
// columns holds a few dozen cards, never a thousand. The grid is as tall as
// all its rows, so the page's scroll bar measures every card; as the page
// scrolls, cards that leave the band go back to a pool and come out again
// for the rows that enter it. A card is handed back, where it can be, to
// the column it showed last, so a column scrolled away and back keeps its
// chart and the chart's state; up to maximumCards cards are kept, then the
// one pooled longest ago serves another column (a column's chart choices
// live in its record and survive that). A pooled card gives its chart page
// back.
//
// Main thread.

#include "VornTrevani/Profile/ProfileColumnData.h"

#include <VornTrevani/Document/DocumentFwd.h>

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorn {

class ProfileColumnCard;

class ProfileCardGrid final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cardHeight = 400;
    static constexpr int spacing = 12;
    // Cards kept at most, in the band and pooled (a band is about a dozen).
    static constexpr size_t maximumCards = 48;

    explicit ProfileCardGrid(DataFramePtr frame, QWidget* parent = nullptr);

    // Whether the chart data of a column are on their way.
    void setFetchingPredicate(std::function<bool(const ProfileColumnData&)> isFetching);
    // The cards shown, in order. Cards whose record is unchanged are not
    // configured again.
    void setColumns(std::vector<ProfileColumnData> columns);
    // The part of the grid in view, in the grid's coordinates (empty: the
    // page is hidden, every card is pooled).
    void setVisibleRect(const QRect& visible);

    [[nodiscard]] const std::vector<ProfileColumnData>& columns() const noexcept { return m_columns; }
    // The card of a shown column, when it is in the band; null otherwise.
    [[nodiscard]] ProfileColumnCard* card(const std::string& column) const;
    // Where a shown column's card sits in the grid (null when not shown).
    [[nodiscard]] QRect cardGeometry(const std::string& column) const;
    // Cards made so far (in the band and pooled).
    [[nodiscard]] size_t cardCount() const noexcept { return m_live.size() + m_pool.size(); }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void chartChoicesChanged(const vorn::ProfileColumnData& column);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QRect geometryAt(size_t index) const;
    [[nodiscard]] int totalHeight() const;
    ProfileColumnCard* takeCard(const std::string& column);
    void place();

    DataFramePtr m_frame;
    std::function<bool(const ProfileColumnData&)> m_isFetching;
    std::vector<ProfileColumnData> m_columns;
    std::map<std::string, size_t> m_index;
    QRect m_visible;
    // Cards in the band by the column they show; pooled cards remember
    // theirs (ProfileColumnCard::column()), the longest pooled first.
    std::map<std::string, ProfileColumnCard*> m_live;
    std::vector<ProfileColumnCard*> m_pool;
};

} // namespace vorn
