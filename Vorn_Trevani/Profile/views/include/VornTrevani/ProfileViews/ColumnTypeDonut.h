#pragma once
// The overview's donut of column kinds, 160 across: one slice per kind
// present, rounded by 3 and 2 degrees apart, the number of columns over
// "COLUMNS" in its hole, a legend of the four kinds and their counts below. Clicking
// a slice or a legend row picks that kind (again: clears it); a click that
// hits nothing clears a pick. The pick is the owner's: the donut only asks
// (categoryPicked) and shows what it is given.
//
// Main thread.

#include "VornTrevani/Profile/ColumnTypeDistribution.h"

#include <QWidget>

#include <optional>

namespace vorn {

class ColumnTypeDonut final : public QWidget {
    Q_OBJECT

public:
    explicit ColumnTypeDonut(QWidget* parent = nullptr);

    void setDistribution(const ColumnTypeDistribution& distribution);
    void setSelectedCategory(std::optional<ColumnTypeCategory> category);
    [[nodiscard]] const ColumnTypeDistribution& distribution() const noexcept { return m_distribution; }
    // What a click at `point` (widget coordinates) picks, as the owner hears it.
    void clickAt(QPoint point);
    // Where a kind's legend row lies (widget coordinates).
    [[nodiscard]] QRect legendRowRect(ColumnTypeCategory category) const;
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void categoryPicked(std::optional<vorn::ColumnTypeCategory> category);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] QRectF donutRect() const;
    [[nodiscard]] QRectF legendRow(int index) const;
    [[nodiscard]] int legendRowHeight() const;
    [[nodiscard]] int legendWidth() const;
    void pick(std::optional<ColumnTypeCategory> category);

    ColumnTypeDistribution m_distribution;
    std::optional<ColumnTypeCategory> m_selected;
};

} // namespace vorn
