#pragma once
// One row of the inspector's column list, drawn by a delegate: the column's
// name on the leading side (cut off at its tail, with the whole name as tool
// tip when it does not fit) and its type on the trailing side in the
// secondary colour; a type the application does not support shows the
// engine's text struck through in the tertiary colour, with a tool tip that
// says so. Rows are 33 points high, inset 16 points on both sides, with a
// separator line below; selected rows are always drawn unemphasized.
// Renaming edits the name in place in a line field.
//
// Main thread only.

#include <QStyledItemDelegate>

namespace vorn {

class ColumnInfoListCell : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 33;
    static constexpr int inset = 16;

    explicit ColumnInfoListCell(QObject* parent = nullptr);

    // Where the name and the type stand in a row of `width` at `top`.
    [[nodiscard]] static QRect nameRect(const QStyleOptionViewItem& option, const QModelIndex& index);
    [[nodiscard]] static QRect typeRect(const QStyleOptionViewItem& option, const QModelIndex& index);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // The tool tip a point of a row shows: the type's note over an
    // unsupported type, the whole name over a name that does not fit, else none.
    [[nodiscard]] static QString toolTipAt(const QPoint& point, const QStyleOptionViewItem& option, const QModelIndex& index);
};

} // namespace vorn
