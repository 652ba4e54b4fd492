#pragma once
// One row of the Structure pane: the symbol, the title (tertiary while the
// element is hidden), an orange warning badge with the chart's warnings for
// the row as its tooltip, and the eye button that shows or hides the
// element. A drawn element's eye shows only under the pointer; a hidden
// one's crossed eye stays in view; rows that cannot be hidden have none.
// The title is edited in place with a line edit: Return or leaving the
// field commits, Escape cancels.
//
// Main thread only.

#include <QStyledItemDelegate>

#include <functional>
#include <string>

namespace vorn {

class ExplorationStructureCellDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 24;

    explicit ExplorationStructureCellDelegate(QObject* parent = nullptr);

    // Where the eye button of a row drawn in `rect` sits.
    [[nodiscard]] static QRect eyeButtonRect(const QRect& rect);
    [[nodiscard]] static QRect badgeRect(const QRect& rect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

signals:
    // The eye of the row was clicked: show (true) or hide it.
    void visibilityToggled(const QModelIndex& index, bool visible);
};

} // namespace vorn
