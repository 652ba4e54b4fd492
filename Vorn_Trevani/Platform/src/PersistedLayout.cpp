/*
 * Decides once, on the first call, from the command line whether layouts are remembered; the
 * application must exist by then.
 */
#include "VornTrevani/Platform/PersistedLayout.h"

#include <QCoreApplication>
#include <QStringList>

namespace vorn {

bool remembersLayouts()
{
    static const bool remembers = !QCoreApplication::arguments().contains(QLatin1String(ignorePersistenceArgument));
    return remembers;
}

} // namespace vorn
