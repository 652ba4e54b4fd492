/*
 * Reads a list of strings from a notification, whether it was stored as a QStringList or as a
 * QVariantList.
 */
#include "VornTrevani/Platform/Notification.h"

#include <utility>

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
        auto string = exactValue<QString>(element);
        // One element of another type refuses the whole list, so callers do not get a shortened
        // one.
        if (!string)
            return std::nullopt;
        strings.append(*std::move(string));
    }
    return strings;
}

} // namespace vorn
