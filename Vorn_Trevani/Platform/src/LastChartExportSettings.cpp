/*
 * Keeps one JSON value in the settings as serialized bytes under a single key. Reading gives
 * nullopt for a missing entry and for an unusable one alike, and saving nullopt removes the entry.
 * The overloads without a settings argument work on a default-constructed QSettings.
 */
#include "VornTrevani/Platform/LastChartExportSettings.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Platform/ExactValue.h"

#include <QByteArray>
#include <QSettings>
#include <QVariant>

#include <string>

namespace vorn {

namespace {

const QString key = QStringLiteral("Settings.LastChartExportSettings");

} // namespace

std::optional<Json> readLastChartExportSettings(const QSettings& settings)
{
    const std::optional<QByteArray> bytes = exactValue<QByteArray>(settings.value(key));
    if (!bytes)
        return std::nullopt;
    // With exceptions turned off, a syntax error comes back as a discarded value instead of being
    // thrown.
    Json value = Json::parse(bytes->constBegin(), bytes->constEnd(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> readLastChartExportSettings()
{
    return readLastChartExportSettings(QSettings());
}

void saveLastChartExportSettings(QSettings& settings, const std::optional<Json>& value)
{
    if (!value) {
        settings.remove(key);
        return;
    }
    std::string bytes;
    try {
        bytes = value->dump();
    } catch (const Json::exception&) {
        // A value that cannot be written (text that is not UTF-8) is not kept.
        settings.remove(key);
        return;
    }
    // The type matters: the reader accepts only a QByteArray, so the same JSON stored as a QString
    // would read as none.
    settings.setValue(key, QByteArray::fromStdString(bytes));
}

void saveLastChartExportSettings(const std::optional<Json>& value)
{
    QSettings settings;
    saveLastChartExportSettings(settings, value);
}

} // namespace vorn
