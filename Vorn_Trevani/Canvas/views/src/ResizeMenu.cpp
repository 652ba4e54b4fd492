/*
 * Builds a menu that places one canvas element in a preset part of the screen, and reads a
 * placement back from a menu action. The constructor stores each mode as an int in its action, and
 * triggering the action calls placeElement on the surface. placementOf turns that int back into a
 * mode, so both ends have to agree on it.
 */
#include "VornTrevani/CanvasViews/ResizeMenu.h"

#include "VornTrevani/CanvasViews/CanvasSurface.h"

#include <QApplication>
#include <QPainter>

namespace vorn {

namespace {

// The placement's picture: the screen as a rounded outline with the part
// the element will take filled.
QIcon placementIcon(CopyMode mode, const QColor& color)
{
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF screen(1.5, 2.5, 13, 11);
    painter.setPen(QPen(color, 1.2));
    painter.drawRoundedRect(screen, 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // Inset by 2 on each side, the 13 by 11 screen leaves 9 by 7 to divide, clear of the outline.
    painter.drawRoundedRect(copyRect(screen.adjusted(2, 2, -2, -2), mode), 1, 1);
    return QIcon(pixmap);
}

} // namespace

ResizeMenu::ResizeMenu(CanvasSurface& surface, const Uuid& elementId, QWidget* parent)
    : QMenu(tr("Resize"), parent)
{
    // The actions run later, so they hold the surface weakly and the id by value; once the surface
    // is gone, a choice does nothing.
    QPointer<CanvasSurface> target(&surface);
    const auto add = [&](QMenu& menu, const QString& title, CopyMode mode) {
        QAction* action = menu.addAction(title, &menu, [target, elementId, mode] {
            if (target)
                target->placeElement(elementId, mode);
        });
        action->setData(int(mode));
        action->setIcon(placementIcon(mode, QApplication::palette().color(QPalette::Text)));
    };
    add(*this, tr("Maximize"), CopyMode::Full);
    add(*this, tr("Center"), CopyMode::Center);
    add(*this, tr("Tile to left"), CopyMode::HalfLeft);
    add(*this, tr("Tile to right"), CopyMode::HalfRight);
    QMenu* more = addMenu(tr("More Options"));
    add(*more, tr("Tile to top"), CopyMode::HalfTop);
    add(*more, tr("Tile to bottom"), CopyMode::HalfBottom);
    add(*more, tr("Tile to top left"), CopyMode::QuarterTopLeft);
    add(*more, tr("Tile to top right"), CopyMode::QuarterTopRight);
    add(*more, tr("Tile to bottom left"), CopyMode::QuarterBottomLeft);
    add(*more, tr("Tile to bottom right"), CopyMode::QuarterBottomRight);
}

std::optional<CopyMode> ResizeMenu::placementOf(const QAction* action)
{
    bool ok = false;
    const int value = action ? action->data().toInt(&ok) : 0;
    // A null action, or one whose data is no number, leaves ok false. The index below gives back
    // the right mode only while allCopyModes holds each mode at the position of its int value.
    if (!ok || action->menu() || value < 0 || value >= int(allCopyModes.size()))
        return std::nullopt;
    return allCopyModes[size_t(value)];
}

} // namespace vorn
