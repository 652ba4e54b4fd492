/*
 * Paints a column as a type badge followed by its name, both as a row of a list and as a
 * free-standing pill whose picture can be carried by a drag. The delegate reads name and type from
 * the model's roles, while the pill keeps its own SchemaItem. Both draw the badge through the same
 * helper, so a type looks alike in each. The paddings are written out in the measuring and in the
 * painting code and have to be changed together.
 */
#include "VornTrevani/ExplorationViews/ExplorationColumnCellView.h"

#include "VornTrevani/ControlsViews/ColumnTypeBadge.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnsModel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace vorn {

namespace {

// The badge: corners of 4, the symbol 11 points square in the middle.
void drawBadge(QPainter& painter, const QRectF& square, CastableTypeId type)
{
    drawColumnTypeBadge(painter, square, 4, 11, explorationColumnTypeSymbol(type));
}

QFont nameFont(QFont font)
{
    font.setPointSizeF(12);
    return font;
}

} // namespace

void ExplorationColumnCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
    const QModelIndex& index) const
{
    // A copy, because the option is const and initStyleOption fills in the text and icon that are
    // emptied again below.
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    // The selection and hover backgrounds as the style draws them; the
    // badge and the name are ours.
    row.text.clear();
    row.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, widget);

    // The style and the other rows use the same painter, so font, pen and hints are put back at
    // the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect cell = option.rect;
    // The centre of a QRect is a whole number, so the extra 0.5 brings the badge onto whole
    // pixels: a cell 28 high from 0 has its centre at 13 and the badge top at 5.
    const QRectF badge(cell.left() + 8, cell.center().y() - 8.5 + 0.5, 17, 17);
    const QVariant type = index.data(ExplorationColumnsModel::typeIdRole);
    // Without a type the badge is left out, but the name keeps its place.
    if (type.isValid())
        drawBadge(*painter, badge, static_cast<CastableTypeId>(type.toInt()));
    const QFont font = nameFont(option.font);
    painter->setFont(font);
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // In a cell 200 wide from 0 the badge ends at 25, the name starts at 33 and has 199 - 8 - 33 =
    // 158 to fill before it is elided.
    const QRect text(int(badge.right()) + 8, cell.top(), cell.right() - 8 - (int(badge.right()) + 8), cell.height());
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(font).elidedText(name, Qt::ElideRight, text.width()));
    painter->restore();
}

QSize ExplorationColumnCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QFontMetricsF metrics(nameFont(option.font));
    // The same spacing as in paint: a name 50.2 wide rounds up to 51 and gives 92.
    return {8 + 17 + 8 + int(std::ceil(metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()))) + 8, rowHeight};
}

ExplorationColumnDragPill::ExplorationColumnDragPill(SchemaItem column, QWidget* parent)
    : QWidget(parent)
    , m_column(std::move(column))
{
    // Kept as a member so that the name is painted in the very font that sized the pill.
    m_nameFont = font();
    m_nameFont.setPointSizeF(12);
    // Left padding 8, badge 16, gap 6; the name; right padding 8.
    const int nameWidth = int(std::ceil(QFontMetricsF(m_nameFont).horizontalAdvance(QString::fromStdString(m_column.name))));
    // The size is fixed once from the name: 40 for the name gives 78.
    setFixedSize(nameWidth + 30 + 8, pillHeight);
}

void ExplorationColumnDragPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRoundedRect(outline, 6, 6);
    const QRectF badge(8, 5, 16, 16);
    drawBadge(painter, badge, m_column.type.id);
    painter.setFont(m_nameFont);
    painter.setPen(palette().color(QPalette::Text));
    // Starts at 8 + 16 + 6 = 30, the same offset the constructor counted.
    painter.drawText(QRectF(badge.right() + 6, 0, width() - badge.right() - 6, height()), Qt::AlignVCenter | Qt::AlignLeft,
        QString::fromStdString(m_column.name));
}

QPixmap ExplorationColumnDragPill::snapshot(qreal devicePixelRatio)
{
    // Sized in device pixels: at a ratio of 2 a pill 78 wide gets 156. Setting the ratio
    // afterwards lets the painting go on in logical units.
    QPixmap picture(size() * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined contents, and the corners outside the rounded outline are not
    // painted. Rendering without the window background flag keeps them transparent.
    picture.fill(Qt::transparent);
    render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

} // namespace vorn
