#pragma once
// How one column of an exploration looks in the columns list and while it
// is dragged out of it: its type badge (explorationColumnTypeSymbol: the
// symbol in white on a rounded square of the type's tint) and its name.
//
//   ExplorationColumnCellDelegate  a row of the list: badge 17 × 17 at 8
//                                  points in, name 8 points after it in the
//                                  12-point system font, cut at its end
//   ExplorationColumnDragPill      the picture under the pointer: a rounded
//                                  pill 26 high, badge 16 × 16, as wide as
//                                  the name plus 38 points
//
// Main thread only (GUI).

#include <VornCore/Preview/Schema.h>

#include <QPixmap>
#include <QStyledItemDelegate>
#include <QWidget>

namespace vorn {

class ExplorationColumnCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 24;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class ExplorationColumnDragPill final : public QWidget {
    Q_OBJECT

public:
    static constexpr int pillHeight = 26;

    explicit ExplorationColumnDragPill(SchemaItem column, QWidget* parent = nullptr);

    [[nodiscard]] const SchemaItem& column() const noexcept { return m_column; }
    // The pill drawn into a picture of its own size (for the given pixel ratio).
    [[nodiscard]] QPixmap snapshot(qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SchemaItem m_column;
    QFont m_nameFont;
};

} // namespace vorn
