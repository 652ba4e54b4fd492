/*
 * Has the style draw an item's background without its content, by blanking the text, icon and
 * decoration in its own copy of the option.
 */
#include "VornTrevani/ControlsViews/ItemBackground.h"

#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace vorn {

void drawItemBackground(QPainter* painter, QStyleOptionViewItem option)
{
    option.text.clear();
    option.icon = QIcon();
    option.features &= ~QStyleOptionViewItem::HasDecoration;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
}

} // namespace vorn
