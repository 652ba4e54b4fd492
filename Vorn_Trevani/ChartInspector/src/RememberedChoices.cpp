/*
 * Stores a chosen index in the settings and reads it back, falling back to 0 when the stored value
 * is absent, not a whole number or outside the current list.
 */
#include "VornTrevani/ChartInspector/RememberedChoices.h"

#include <QSettings>
#include <QVariant>

#include <limits>

namespace vorn::inspector {

std::optional<int> readRememberedIndex(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    switch (value.metaType().id()) {
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::LongLong: {
        const qlonglong wide = value.toLongLong();
        // The check comes before the narrowing, which would otherwise change the number.
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(wide);
    }
    case QMetaType::QString: {
        // The settings file gives every number back as its text.
        const QString text = value.toString();
        bool ok = false;
        const int index = text.toInt(&ok);
        // The text must match its number's own spelling, so "7" passes while "+7" and "007" are
        // refused.
        if (!ok || text != QString::number(index))
            return std::nullopt;
        return index;
    }
    default:
        return std::nullopt;
    }
}

void rememberIndex(QSettings& settings, const QString& key, int index) { settings.setValue(key, index); }

int rememberedIndexWithin(const QSettings& settings, const QString& key, int count)
{
    const std::optional<int> index = readRememberedIndex(settings, key);
    // A count of 0 also gives 0, so callers with an empty list must not index with it.
    if (!index || *index < 0 || *index >= count)
        return 0;
    return *index;
}

} // namespace vorn::inspector
