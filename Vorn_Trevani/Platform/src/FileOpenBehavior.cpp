/*
 * Reads how files should open: only the exact text "canvas" selects the canvas, and a missing
 * entry or another text falls back to the full-screen tab.
 */
#include "VornTrevani/Platform/FileOpenBehavior.h"

#include "VornTrevani/Platform/ExactValue.h"

#include <QSettings>
#include <QVariant>

namespace vorn {

FileOpenBehavior readFileOpenBehavior(const QSettings& settings)
{
    const std::optional<QString> value = exactValue<QString>(settings.value(QStringLiteral("Settings.FileOpenBehavior")));
    if (value && *value == u"canvas")
        return FileOpenBehavior::canvas;
    return FileOpenBehavior::fullScreenTab;
}

FileOpenBehavior readFileOpenBehavior() { return readFileOpenBehavior(QSettings()); }

} // namespace vorn
