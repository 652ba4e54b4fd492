#include "VornTrevani/ShellViews/ApplicationIcon.h"

namespace vorn {

QIcon applicationIcon()
{
    static const QIcon icon(QStringLiteral(":/vorn-trevani/vorn-trevani.svg"));
    return icon;
}

QIcon projectFileIcon()
{
    return QIcon::fromTheme(QStringLiteral("application-x-vorn-trevani-vornproj"), applicationIcon());
}

} // namespace vorn
