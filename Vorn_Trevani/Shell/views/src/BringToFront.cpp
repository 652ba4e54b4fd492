#include "VornTrevani/ShellViews/BringToFront.h"

#include <QGuiApplication>
#include <QWidget>

namespace vorn {

void bringToFront(QWidget& window)
{
    // The offscreen platform (widget tests) stacks no windows and warns when
    // asked to.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window.raise();
    window.activateWindow();
}

} // namespace vorn
