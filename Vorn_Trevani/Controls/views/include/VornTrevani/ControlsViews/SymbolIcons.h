#pragma once
// The application's icons: SVG symbols drawn for it (src/icons/), looked up
// by symbol name and drawn as templates in one colour, like text, or in two
// (the shape and its marks). A name the
// set does not have draws nothing (an empty pixmap), and the control that
// asked still works without its image.
//
// Main thread only (GUI).

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace vorn {

[[nodiscard]] bool hasSymbol(const QString& name);
// The symbol at `size` (logical pixels) for the device pixel ratio `dpr`,
// its shape in `color` and its marks (what the drawing has in white) cut
// out of it.
[[nodiscard]] QPixmap symbolPixmap(const QString& name, QSize size, const QColor& color, qreal dpr = 1.0);
// Draws the symbol into `rect`, keeping its square aspect, centred.
void drawSymbol(QPainter& painter, const QString& name, const QRectF& rect, const QColor& color);
// An icon for buttons and menus: normal in `color`, disabled at 40 %.
[[nodiscard]] QIcon symbolIcon(const QString& name, const QColor& color, QSize size = QSize(16, 16));

// A symbol in two colours: its marks (the parts the drawing has in white,
// the exclamation mark on a triangle) in `marks`, the rest of it in `shape`.
[[nodiscard]] QPixmap paletteSymbolPixmap(const QString& name, QSize size, const QColor& shape,
    const QColor& marks = Qt::white, qreal dpr = 1.0);
// An icon of paletteSymbolPixmap: normal, and disabled at 40 %.
[[nodiscard]] QIcon paletteSymbolIcon(const QString& name, const QColor& shape, const QColor& marks = Qt::white,
    QSize size = QSize(16, 16));

} // namespace vorn
