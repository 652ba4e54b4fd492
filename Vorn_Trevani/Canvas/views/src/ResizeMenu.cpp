#include "VornTrevani/CanvasViews/ResizeMenu.h"

#include "VornTrevani/CanvasViews/CanvasSurface.h"

namespace vorn {

ResizeMenu::ResizeMenu(CanvasSurface& surface, const Uuid& elementId, QWidget* parent)
    : QMenu(tr("Resize"), parent)
{
    QPointer<CanvasSurface> target(&surface);
    const auto add = [&](QMenu& menu, const QString& title, CopyMode mode) {
        QAction* action = menu.addAction(title, &menu, [target, elementId, mode] {
            if (target)
                target->placeElement(elementId, mode);
        });
        action->setData(int(mode));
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
    if (!ok || action->menu() || value < 0 || value >= int(allCopyModes.size()))
        return std::nullopt;
    return allCopyModes[size_t(value)];
}

} // namespace vorn
