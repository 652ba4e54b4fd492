/*
 * Keeps column widths per frame in the settings, as one map of names to numbers under a key built
 * from the frame's id. Reading and writing share that key, and copying goes through both. The
 * width helpers only compute and store nothing.
 */
#include "VornTrevani/Document/DistributionColumnWidths.h"

#include <QSettings>
#include <QVariantMap>

#include <algorithm>

namespace vorn::distributioncolumnwidths {

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

} // namespace

QString settingsKey(const Uuid& frameId)
{
    return QStringLiteral("DistributionColumnWidths-") + QString::fromStdString(frameId.toString()).toUpper();
}

// The negated comparison also catches NaN, which compares false with everything and so becomes the
// default width.
double clamped(double width)
{
    if (!(width > defaultWidth))
        return defaultWidth;
    return std::min(width, maximumWidth);
}

// Without a stored width the drag starts from the default. Only the lower bound applies here;
// clamped() handles the upper one.
double dragged(std::optional<double> stored, double dx)
{
    return std::max(stored.value_or(defaultWidth) + dx, narrowestDrag);
}

DistributionColumnWidthMap read(const QSettings& settings, const Uuid& frameId)
{
    const QVariant stored = settings.value(settingsKey(frameId));
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    DistributionColumnWidthMap widths;
    const QVariantMap map = stored.toMap();
    for (auto entry = map.begin(); entry != map.end(); ++entry) {
        // One entry that is not a number discards the whole map, including widths already
        // collected.
        if (!isNumber(entry.value()))
            return {};
        widths[entry.key().toStdString()] = entry.value().toDouble();
    }
    return widths;
}

void write(QSettings& settings, const Uuid& frameId, const DistributionColumnWidthMap& widths)
{
    QVariantMap map;
    for (const auto& [name, width] : widths)
        map.insert(QString::fromStdString(name), width);
    settings.setValue(settingsKey(frameId), map);
}

void copy(QSettings& settings, const Uuid& from, const Uuid& to)
{
    if (!settings.contains(settingsKey(from)))
        return;
    const DistributionColumnWidthMap widths = read(settings, from);
    // An empty or unreadable source map leaves the target's own widths untouched.
    if (!widths.empty())
        write(settings, to, widths);
}

void remove(QSettings& settings, const Uuid& frameId)
{
    settings.remove(settingsKey(frameId));
}

} // namespace vorn::distributioncolumnwidths
