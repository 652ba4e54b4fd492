#pragma once
// The properties that ride on every usage event of a process, so the
// collector tells this application's events apart from those of other
// builds and of the S3 folder's process.
//
// Pure functions; any thread.

#include <QJsonObject>
#include <QString>

namespace vorn {

enum class AnalyticsSurface { app, fileProvider };

struct AnalyticsBuildIdentity {
    QString version;     // the application's version; empty: "unknown"
    QString build;       // the build number; empty: "unknown"
    QString identifier;  // the desktop file name; empty: "unknown"
};

// "platform", "surface", "environment", "build_type", "app_version",
// "app_build" and "bundle_identifier".
[[nodiscard]] QJsonObject analyticsSuperProperties(AnalyticsSurface surface, const AnalyticsBuildIdentity& identity);

} // namespace vorn
