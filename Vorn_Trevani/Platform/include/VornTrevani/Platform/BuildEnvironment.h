#pragma once
// The deployment configuration of the application: service endpoints and
// other values a build or an installation supplies, with the defaults that
// apply when one is missing. Nothing here is a secret built into the
// program: every value comes from outside, and every read is fresh.
//
// Where a value comes from, first match wins:
//   1. the process environment variable named exactly like the key
//      ("API_BASE_URL");
//   2. the application settings under "BuildEnvironment/<key>" (QSettings,
//      which includes the system-wide files an installation ships in the
//      XDG configuration directories).
// An empty environment variable counts as unset.
//
// Keys read through this class: "API_BASE_URL", "INTELLIGENCE_BASE_URL",
// "INTELLIGENCE_MODEL_URL", "INTELLIGENCE_MODEL_ID",
// "INTELLIGENCE_MODEL_FILENAME", and the cloud endpoints (cloudEndpoints()).
// Other keys ("SENTRY_DSN", "POSTHOG_KEY",
// "POSTHOG_HOST", "SLACK_INVITE_URL") are read by their owners through value().
//
// Any thread, as far as QSettings is.

#include "CVornCore/Records/CloudEndpoints.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

class QSettings;

namespace vorn {

// The key of the remote assistant's endpoint. Settings › Intelligence writes
// the user's choice under "BuildEnvironment/" of it in the user's settings,
// where it shadows an installation's; the environment variable still wins.
inline constexpr const char* intelligenceBaseURLKey = "INTELLIGENCE_BASE_URL";

// A mounted location of the file-provider side process (the S3 buckets).
struct FileProviderDomain {
    QString identifier;
    QString displayName;

    // The user's S3 buckets: "com.vorntrevani.macos.s3", shown as "S3".
    static FileProviderDomain s3();
};

class BuildEnvironment {
public:
    // Reads the application's settings.
    BuildEnvironment() = default;
    // Reads `settings` instead (not owned; must outlive this object).
    explicit BuildEnvironment(QSettings& settings)
        : m_settings(&settings)
    {
    }

    // The raw configured value, or an invalid QVariant when none. An
    // environment variable is always a string; a setting may hold any type.
    [[nodiscard]] QVariant value(const QString& key) const;
    // Whether the process environment sets `key` (not empty): then no
    // setting of it applies.
    [[nodiscard]] static bool isSetInProcessEnvironment(const QString& key);

    // The configured string with white space and line breaks trimmed; none
    // when absent, not a string, or empty after trimming.
    [[nodiscard]] std::optional<QString> infoPlistString(const QString& key) const;

    // Base URL of the maker's backend ("API_BASE_URL", trimmed of "/" and
    // spaces at both ends); the default when that is empty or not a valid URL.
    // Callers that must not contact a default service check
    // infoPlistString("API_BASE_URL") first.
    [[nodiscard]] QUrl apiBaseURL() const;
    // Endpoint of the remote assistant model ("INTELLIGENCE_BASE_URL",
    // trimmed), used whole; none when it is absent, empty or not a valid URL,
    // and none for a URL that would hand the request's token to anyone on
    // the way: only https, or plain http to this machine (localhost,
    // 127.0.0.0/8, ::1). There is no built-in endpoint: without one, no
    // request of the assistant leaves the machine.
    [[nodiscard]] std::optional<QUrl> intelligenceBaseURL() const;
    // Whether `url` may carry the assistant's requests (the rule above).
    [[nodiscard]] static bool isAcceptableIntelligenceEndpoint(const QUrl& url);
    // `text` (trimmed) as an endpoint that rule accepts; none otherwise.
    [[nodiscard]] static std::optional<QUrl> acceptableIntelligenceEndpoint(const QString& text);

    // Where the engine reaches the cloud services, each URL (trimmed) from
    // its key, else the service's public URL: "AWS_S3_URL", "AWS_ATHENA_URL",
    // "AWS_STS_URL" (with "{region}"; S3 by path), "GOOGLE_OAUTH_TOKEN_URL",
    // "BIGQUERY_URL", "CLOUD_STORAGE_URL", "RESOURCE_MANAGER_URL",
    // "SNOWFLAKE_URL" (with "{account}").
    [[nodiscard]] cvorn::CCloudEndpoints cloudEndpoints() const;

    static QUrl defaultApiBaseURL();

    // Where the file-provider side process mounts a domain:
    // $XDG_DATA_HOME/vorn-trevani/<display name> (the S3 folder:
    // ~/.local/share/vorn-trevani/S3); none for a display name that is not a
    // single path component.
    [[nodiscard]] static std::optional<QString> cloudStoragePath(const FileProviderDomain& domain);
    // That folder while a file system is mounted there; none otherwise.
    [[nodiscard]] static std::optional<QUrl> cloudStorageURL(const FileProviderDomain& domain);

private:
    QSettings* m_settings = nullptr;
};

} // namespace vorn
