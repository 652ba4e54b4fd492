/*
 * Reads a list of strings from a notification, stored as a QStringList or a QVariantList.
 */
#include "VornTrevani/App/Notification.h"

namespace vorn {

std::optional<QStringList> Notification::stringList(const QString& key) const
{
    if (auto list = value<QStringList>(key))
        return list;
    const auto variants = value<QVariantList>(key);
    if (!variants)
        return std::nullopt;
    QStringList strings;
    strings.reserve(variants->size());
    for (const QVariant& element : *variants) {
        // One element that is not a QString rejects the whole list; nothing is converted.
        if (element.metaType() != QMetaType::fromType<QString>())
            return std::nullopt;
        strings.append(element.toString());
    }
    return strings;
}

} // namespace vorn
