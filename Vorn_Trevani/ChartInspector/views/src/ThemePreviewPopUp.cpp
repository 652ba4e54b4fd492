/*
 * Draws small pictures of chart themes and offers the themes in a combo box. themePreviewDrawing()
 * supplies the background and bars for a rectangle, drawThemePreview() paints them, and
 * themePreviewPixmap() turns the result into the icon of an entry. An entry's identifier is kept
 * as item data and comes back in themeChosen. The closed box is painted in two steps: the style
 * draws the control, then the image and title go on top.
 */
#include "VornTrevani/ChartInspectorViews/ThemePreviewPopUp.h"

#include "VornTrevani/ChartInspector/ThemePreview.h"
#include "VornTrevani/ChartInspectorViews/ColorPainting.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace vorn::inspector {

void drawThemePreview(QPainter& painter, const chart::ChartTheme& theme, const QRectF& rect)
{
    const ThemePreviewDrawing drawing = themePreviewDrawing(theme, rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (drawing.background) {
        QPainterPath rounded;
        rounded.addRoundedRect(rect, ThemePreviewDrawing::backgroundRadius, ThemePreviewDrawing::backgroundRadius);
        painter.fillPath(rounded, toQColor(*drawing.background));
        // Keeps the bars inside the rounded corners. It applies only when there is a background,
        // and the restore at the end removes it.
        painter.setClipPath(rounded);
    }
    for (const ThemePreviewBar& bar : drawing.bars) {
        painter.setBrush(toQColor(bar.color));
        painter.drawRoundedRect(bar.rect, bar.cornerRadius, bar.cornerRadius);
    }
    painter.restore();
}

QPixmap themePreviewPixmap(const chart::ChartTheme& theme, QSize size, qreal dpr)
{
    // A size of 40 x 22 at a ratio of 2 makes 80 x 44 device pixels. Once the ratio is set, the
    // painter still works in 40 x 22 units.
    QPixmap pixmap(size * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    drawThemePreview(painter, theme, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

ThemePreviewPopUp::ThemePreviewPopUp(const std::vector<ThemeEntry>& entries, const QString& selected, QWidget* parent)
    : QComboBox(parent)
{
    setIconSize(QSize(40, 22));
    setFixedHeight(30);
    setAccessibleName(tr("Theme"));
    for (const ThemeEntry& entry : entries)
        addItem(QIcon(themePreviewPixmap(entry.theme)), entry.title, entry.identifier);
    const int index = findData(selected);
    // An identifier not in the list leaves the first entry current, as the box selected it when it
    // was added.
    if (index >= 0)
        setCurrentIndex(index);
    // activated comes from a choice by the user, so setCurrentIndex() called from code does not
    // emit themeChosen.
    connect(this, &QComboBox::activated, this, [this](int chosen) {
        const QVariant identifier = itemData(chosen);
        if (identifier.metaType() == QMetaType::fromType<QString>())
            Q_EMIT themeChosen(identifier.toString());
    });
}

void ThemePreviewPopUp::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QIcon icon = option.currentIcon;
    const QString title = option.currentText;
    // The style gets an option without icon and text, because both are drawn below in rectangles
    // of their own.
    option.currentIcon = QIcon();
    option.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRectF image = themePreviewImageRect(height());
    icon.paint(&painter, image.toRect());
    const QRect standard = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(themePreviewTitleRect(QRectF(standard)), Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(title, Qt::ElideRight, int(themePreviewTitleRect(QRectF(standard)).width())));
}

} // namespace vorn::inspector
