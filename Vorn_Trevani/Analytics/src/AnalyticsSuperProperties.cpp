/*
 * Builds the fixed set of properties that describes the running process, for a client to add to
 * its events. The surface and the build identity vary; the other values are constants.
 */
#include "VornTrevani/Analytics/AnalyticsSuperProperties.h"

namespace vorn {

namespace {

// Keeps each key present with a readable value: an empty version is sent as "unknown", not as "".
QString orUnknown(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("unknown") : text;
}

} // namespace

QJsonObject analyticsSuperProperties(AnalyticsSurface surface, const AnalyticsBuildIdentity& identity)
{
    return QJsonObject{
        {QStringLiteral("platform"), QStringLiteral("linux")},
        {QStringLiteral("surface"),
            surface == AnalyticsSurface::fileProvider ? QStringLiteral("file_provider") : QStringLiteral("app")},
        {QStringLiteral("environment"), QStringLiteral("production")},
        {QStringLiteral("build_type"), QStringLiteral("release")},
        {QStringLiteral("app_version"), orUnknown(identity.version)},
        {QStringLiteral("app_build"), orUnknown(identity.build)},
        {QStringLiteral("bundle_identifier"), orUnknown(identity.identifier)},
    };
}

} // namespace vorn
