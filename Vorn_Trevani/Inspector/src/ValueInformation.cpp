/*
 * Words the status of a cell value: a missing text reads as NULL, while an empty one is a text of
 * length 0.
 */
#include "VornTrevani/Inspector/ValueInformation.h"

#include "VornSupport/Graphemes.h"

#include <QCoreApplication>

namespace vorn {

int64_t valueLength(const QString& text)
{
    return int64_t(graphemeClusters(text).size());
}

QString valueStatusText(const std::optional<QString>& text)
{
    if (!text)
        return QCoreApplication::translate("PreviewContentSection", "Value is NULL");
    return QCoreApplication::translate("PreviewContentSection", "Length: %1 characters").arg(valueLength(*text));
}

} // namespace vorn
