/*
 * Reads the default page from the settings, falling back to the tab page.
 */
#include "VornTrevani/Tabs/DefaultPage.h"

#include <QSettings>
#include <QVariant>

namespace vorn {

DefaultPage readDefaultPage(const QSettings& settings)
{
    const QVariant value = settings.value(QStringLiteral("Settings.DefaultPage"));
    // Only a stored string equal to "canvas", case included, selects the canvas; a missing key
    // gives an invalid QVariant and so the tab page.
    if (value.metaType() == QMetaType::fromType<QString>() && value.toString() == u"canvas")
        return DefaultPage::canvas;
    return DefaultPage::tab;
}

DefaultPage readDefaultPage() { return readDefaultPage(QSettings()); }

} // namespace vorn
