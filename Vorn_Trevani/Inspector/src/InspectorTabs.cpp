/*
 * Builds the fixed list of inspector tabs in order, each with its section, a filled and a plain
 * symbol name, a help text and an accessibility identifier. The help texts are translated on each
 * call, so the list follows the translator installed at that moment.
 */
#include "VornTrevani/Inspector/InspectorTabs.h"

#include <QCoreApplication>

namespace vorn {

std::vector<InspectorTab> inspectorTabs()
{
    return {
        {InspectorSectionType::columns, QStringLiteral("info.circle.fill"), QStringLiteral("info.circle"),
            QCoreApplication::translate("Inspector", "Frame composition"), QStringLiteral("InspectorPickerFrame")},
        {InspectorSectionType::preview, QStringLiteral("eye.fill"), QStringLiteral("eye"),
            QCoreApplication::translate("Inspector", "Value information"), QStringLiteral("InspectorPickerPreviewContent")},
        {InspectorSectionType::settings, QStringLiteral("gearshape.fill"), QStringLiteral("gearshape"),
            QCoreApplication::translate("Inspector", "Settings"), QStringLiteral("InspectorPickerSettings")},
    };
}

} // namespace vorn
