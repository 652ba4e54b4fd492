#include "VornTrevani/ShellViews/ApplicationIcon.h"

// The resources of a static library are linked in only when asked for by name.
static void initShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace vorn {

QIcon applicationIcon()
{
    static const QIcon icon = [] {
        initShellResources();
        return QIcon(QStringLiteral(":/vorn-trevani/vorn-trevani.svg"));
    }();
    return icon;
}

QIcon projectFileIcon()
{
    return QIcon::fromTheme(QStringLiteral("application-x-vorn-trevani-vornproj"), applicationIcon());
}

} // namespace vorn
