#pragma once
// The column footer bar below a TableGrid's content and the row footer bar
// at its trailing side: they draw the footer cells the data source supplies
// and report clicks and context menus on them. Hidden unless the data
// source supplies column footers. Owned by the grid. Main thread only.

#include <QWidget>

#include <cstdint>
#include <optional>

namespace vorn {

class TableGrid;

class TableGridFooterView : public QWidget {
    Q_OBJECT

public:
    TableGridFooterView(TableGrid& grid, bool isVertical);

    [[nodiscard]] bool isVertical() const noexcept { return m_isVertical; }
    // The footer clicked last.
    [[nodiscard]] std::optional<int64_t> editedColumn() const noexcept { return m_editedColumn; }
    // The column (row) of the footer under a point of this view.
    [[nodiscard]] std::optional<int64_t> indexAt(const QPointF& point);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TableGrid& m_grid;
    bool m_isVertical;
    std::optional<int64_t> m_editedColumn;
};

} // namespace vorn
