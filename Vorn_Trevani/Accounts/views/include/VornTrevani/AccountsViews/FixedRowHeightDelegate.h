#pragma once
// Rows of one height for the account sheets' short lists (24 points: the
// regions, projects and profiles to choose from), whatever the style would
// give its items.
//
// Main thread only.

#include <QStyledItemDelegate>

namespace vorn {

class FixedRowHeightDelegate : public QStyledItemDelegate {
public:
    static constexpr int listRowHeight = 24;

    explicit FixedRowHeightDelegate(QObject* parent = nullptr, int height = listRowHeight)
        : QStyledItemDelegate(parent)
        , m_height(height)
    {
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_height);
    }

private:
    int m_height;
};

} // namespace vorn
