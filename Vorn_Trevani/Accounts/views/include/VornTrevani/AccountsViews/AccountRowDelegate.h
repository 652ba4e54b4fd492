#pragma once
// Draws one row of the accounts list (56 points high): the kind's logo on its
// 36-point backdrop, the account's name (and under it, in small red text,
// its last problem when it has one), and at the trailing edge its status —
// a spinner while connecting, else "checkmark.circle.fill" in green or
// "circle" in the secondary colour, in the selected text colour on a
// selected row. Hovering the logo shows the kind's name, the status its
// words.
//
// Main thread only.

#include <QStyledItemDelegate>

namespace vorn {

class AccountRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 56;
    static constexpr int backdropSize = 36;
    static constexpr int statusSize = 16;

    explicit AccountRowDelegate(QObject* parent = nullptr);

    // The spinner's turn, in degrees (its owner moves it while a row connects).
    void setSpinnerAngle(int angle) { m_angle = angle; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // Where the logo and the status symbol are drawn in a row's rectangle.
    [[nodiscard]] static QRect logoRect(const QRect& row);
    [[nodiscard]] static QRect statusRect(const QRect& row);

private:
    int m_angle = 0;
};

} // namespace vorn
