#include "VornTrevani/InspectorViews/ColumnInfoListCell.h"

#include "VornTrevani/ControlsViews/TextWidth.h"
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

// Where a row's two texts stand: the type keeps its text (it gives way
// last), up to half the row; the name takes the rest.
struct CellLayout {
    QRect name;
    QRect type;
    int typeAdvance = 0;
};

CellLayout cellLayout(const QStyleOptionViewItem& option, const QString& type)
{
    CellLayout layout;
    layout.typeAdvance = textWidth(option.font, type);
    const int available = std::max(0, option.rect.width() - 2 * ColumnInfoListCell::inset);
    const int typeWidth = std::min(layout.typeAdvance + 1, available / 2);
    layout.type = QRect(option.rect.right() - ColumnInfoListCell::inset - typeWidth + 1, option.rect.top(), typeWidth,
        option.rect.height());
    const int left = option.rect.left() + ColumnInfoListCell::inset;
    layout.name = QRect(left, option.rect.top(), std::max(0, layout.type.left() - 8 - left), option.rect.height());
    return layout;
}

} // namespace

ColumnInfoListCell::ColumnInfoListCell(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QRect ColumnInfoListCell::typeRect(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    return cellLayout(option, index.data(ColumnListModel::typeTextRole).toString()).type;
}

QRect ColumnInfoListCell::nameRect(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    return cellLayout(option, index.data(ColumnListModel::typeTextRole).toString()).name;
}

void ColumnInfoListCell::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    const QPalette& palette = option.palette;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, palette.brush(QPalette::Inactive, QPalette::Highlight));
    // The grid line below each row, in the separator colour. A filled
    // rectangle rather than a line: a translucent cosmetic line is blended
    // pixel by pixel, a rectangle in one span per row.
    QColor separator = palette.color(QPalette::Mid);
    separator.setAlphaF(0.5);
    painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), separator);

    // Each text is measured once and elided only when it does not fit: a
    // frame of thousands of columns scrolls through many rows.
    const QFontMetrics& metrics = option.fontMetrics;
    const QString type = index.data(ColumnListModel::typeTextRole).toString();
    const CellLayout layout = cellLayout(option, type);
    const int baseline = option.rect.top() + (option.rect.height() - metrics.height()) / 2 + metrics.ascent();

    painter->setPen(palette.color(selected ? QPalette::Inactive : QPalette::Active,
        selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(QPoint(layout.name.left(), baseline),
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, layout.name.width()));

    const bool unsupported = index.data(ColumnListModel::unsupportedTypeRole).toBool();
    QFont typeFont = option.font;
    typeFont.setStrikeOut(unsupported);
    painter->setFont(typeFont);
    // On the selection the secondary text is the selection's text, softened,
    // so it stays readable on the highlight.
    QColor typeColor = palette.color(QPalette::PlaceholderText);
    if (selected) {
        typeColor = palette.color(QPalette::Inactive, QPalette::HighlightedText);
        typeColor.setAlphaF(unsupported ? 0.45 : 0.75);
    } else if (unsupported) {
        typeColor = tertiary(palette);
    }
    painter->setPen(typeColor);
    const QString shown = layout.typeAdvance <= layout.type.width()
        ? type
        : metrics.elidedText(type, Qt::ElideRight, layout.type.width());
    const int shownAdvance = shown.size() == type.size() ? layout.typeAdvance : textWidth(typeFont, shown);
    painter->drawText(QPoint(layout.type.right() + 1 - shownAdvance, baseline), shown);
    // The row with the keyboard (the list has it): a ring, on the selection
    // in the selection's text colour.
    if (option.state & QStyle::State_HasFocus) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Highlight), 1.5));
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -2.5), 3, 3);
    }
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
    // The whole name where the row shows it cut (as elidedText decides).
    if (nameRect(option, index).contains(point) && !textFits(option.font, name, nameRect(option, index).width()))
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
