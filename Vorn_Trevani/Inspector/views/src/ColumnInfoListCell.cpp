#include "VornTrevani/InspectorViews/ColumnInfoListCell.h"

#include "VornTrevani/Inspector/ColumnListModel.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>

namespace vorn {

namespace {

QColor tertiary(const QPalette& palette)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(0.3);
    return color;
}

int typeWidth(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QString type = index.data(ColumnListModel::typeTextRole).toString();
    const int available = std::max(0, option.rect.width() - 2 * ColumnInfoListCell::inset);
    // The type keeps its text (it gives way last), up to half the row.
    return std::min(option.fontMetrics.horizontalAdvance(type) + 1, available / 2);
}

} // namespace

ColumnInfoListCell::ColumnInfoListCell(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QRect ColumnInfoListCell::typeRect(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const int width = typeWidth(option, index);
    return QRect(option.rect.right() - inset - width + 1, option.rect.top(), width, option.rect.height());
}

QRect ColumnInfoListCell::nameRect(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QRect type = typeRect(option, index);
    const int left = option.rect.left() + inset;
    return QRect(left, option.rect.top(), std::max(0, type.left() - 8 - left), option.rect.height());
}

void ColumnInfoListCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QPalette& palette = option.palette;
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, palette.brush(QPalette::Inactive, QPalette::Highlight));
    // The grid line below each row, in the separator colour.
    QColor separator = palette.color(QPalette::Mid);
    separator.setAlphaF(0.5);
    // A filled rectangle rather than a line: a translucent cosmetic line is
    // blended pixel by pixel, a rectangle in one span per row.
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), separator);

    const QColor text = palette.color(option.state & QStyle::State_Selected ? QPalette::Inactive : QPalette::Active,
        option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QRect nameArea = nameRect(option, index);
    painter->setPen(text);
    painter->setFont(option.font);
    painter->drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter,
        option.fontMetrics.elidedText(name, Qt::ElideRight, nameArea.width()));

    const QString type = index.data(ColumnListModel::typeTextRole).toString();
    const QRect typeArea = typeRect(option, index);
    const bool unsupported = index.data(ColumnListModel::unsupportedTypeRole).toBool();
    QFont typeFont = option.font;
    typeFont.setStrikeOut(unsupported);
    painter->setFont(typeFont);
    painter->setPen(unsupported ? tertiary(palette) : palette.color(QPalette::PlaceholderText));
    painter->drawText(typeArea, Qt::AlignRight | Qt::AlignVCenter,
        QFontMetrics(typeFont).elidedText(type, Qt::ElideRight, typeArea.width()));
    painter->restore();
}

QSize ColumnInfoListCell::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.rect.width(), rowHeight);
}

QWidget* ColumnInfoListCell::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("ColumnNameEditor"));
    editor->setAccessibleName(tr("Column name"));
    editor->setFrame(false);
    return editor;
}

void ColumnInfoListCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect name = nameRect(option, index);
    editor->setGeometry(name.adjusted(-3, 5, 0, -5));
}

QString ColumnInfoListCell::toolTipAt(const QPoint& point, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (typeRect(option, index).contains(point))
        return index.data(ColumnListModel::typeToolTipRole).toString();
    const QString name = index.data(Qt::DisplayRole).toString();
    if (nameRect(option, index).contains(point) && option.fontMetrics.horizontalAdvance(name) > nameRect(option, index).width())
        return name;
    return {};
}

bool ColumnInfoListCell::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
    const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = toolTipAt(event->pos(), option, index);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), tip, view);
    return true;
}

} // namespace vorn
