/*
 * Reads the stored page choice: only the exact text "canvas" selects the canvas, while a missing
 * entry or another text falls back to the tab.
 */
#include "VornTrevani/Platform/DefaultPage.h"

#include "VornTrevani/Platform/ExactValue.h"

#include <QSettings>
#include <QVariant>

namespace vorn {

DefaultPage readDefaultPage(const QSettings& settings)
{
    const std::optional<QString> value = exactValue<QString>(settings.value(QStringLiteral("Settings.DefaultPage")));
    if (value && *value == u"canvas")
        return DefaultPage::canvas;
    return DefaultPage::tab;
}

DefaultPage readDefaultPage() { return readDefaultPage(QSettings()); }

} // namespace vorn
