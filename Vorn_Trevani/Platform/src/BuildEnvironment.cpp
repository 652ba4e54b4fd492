/*
 * Looks up configuration by key, first in the process environment and then in the settings, and
 * shapes it into endpoints. Blank or unusable values count as absent, so callers either get a
 * built-in default or no value. The intelligence endpoint passes a stricter check than the others,
 * and the cloud storage folder is reported as a URL only while something is mounted on it.
 */
#include "VornTrevani/Platform/BuildEnvironment.h"

#include "VornTrevani/Platform/ExactValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QtGlobal>

#include <sys/stat.h>

namespace vorn {

namespace {

// Strips any of `characters` from both ends and leaves inner ones alone: with "/ " as the set, "
// /a/b/ " gives "a/b". A text made only of such characters gives an empty one, because the two
// indexes meet.
QString trimmedOf(const QString& text, QStringView characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start)))
        ++start;
    while (end > start && characters.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// A non-empty text that parses as a URL, or none.
std::optional<QUrl> urlFrom(const QString& text)
{
    // Checked apart from validity so that an unset value reads as none.
    if (text.isEmpty())
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace

FileProviderDomain FileProviderDomain::s3()
{
    return {QStringLiteral("com.vorntrevani.macos.s3"), QStringLiteral("S3")};
}

QVariant BuildEnvironment::value(const QString& key) const
{
    // A variable that is set but empty does not hide the settings entry.
    if (const QString fromEnvironment = qEnvironmentVariable(key.toUtf8().constData()); !fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString settingsKey = QStringLiteral("BuildEnvironment/") + key;
    // The settings object held by this environment wins; otherwise the application's default
    // QSettings is read.
    if (m_settings)
        return m_settings->value(settingsKey);
    return QSettings().value(settingsKey);
}

std::optional<QString> BuildEnvironment::infoPlistString(const QString& key) const
{
    const std::optional<QString> raw = exactValue<QString>(value(key));
    if (!raw)
        return std::nullopt;
    QString trimmed = raw->trimmed();
    // A blank entry is treated like a missing one, which lets the value_or() fallbacks of the
    // callers apply.
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QUrl BuildEnvironment::apiBaseURL() const
{
    // Slashes go as well as spaces, so the base has no trailing slash; a value of "/" ends up
    // empty and gives the default.
    const QString text = trimmedOf(exactValue<QString>(value(QStringLiteral("API_BASE_URL"))).value_or(QString()), u"/ ");
    return urlFrom(text).value_or(defaultApiBaseURL());
}

bool BuildEnvironment::isSetInProcessEnvironment(const QString& key)
{
    // Looks at the process environment alone; a value from the settings answers false here.
    return !qEnvironmentVariable(key.toUtf8().constData()).isEmpty();
}

std::optional<QUrl> BuildEnvironment::intelligenceBaseURL() const
{
    // A missing entry becomes an empty text, which the check below turns into none.
    return acceptableIntelligenceEndpoint(infoPlistString(QString::fromLatin1(intelligenceBaseURLKey)).value_or(QString()));
}

std::optional<QUrl> BuildEnvironment::acceptableIntelligenceEndpoint(const QString& text)
{
    std::optional<QUrl> url = urlFrom(text.trimmed());
    if (!url || !isAcceptableIntelligenceEndpoint(*url))
        return std::nullopt;
    return url;
}

bool BuildEnvironment::isAcceptableIntelligenceEndpoint(const QUrl& url)
{
    // A user name or password inside the URL is refused whatever the scheme.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    // Plain http goes on to the loopback test below; every other scheme ends here.
    if (scheme != u"http")
        return false;
    const QString host = url.host().toLower();
    // QUrl gives an IPv6 host without its brackets, hence the bare form.
    if (host == u"localhost" || host == u"::1")
        return true;
    // 127.0.0.0/8 in dotted form (QUrl writes an IPv4 host so).
    const QStringList parts = host.split(u'.');
    // Exactly four parts are required, so a name such as "127.0.0.1.example", with five, is
    // refused although it begins like a loopback address.
    if (parts.size() != 4 || parts.first() != u"127")
        return false;
    for (const QString& part : parts) {
        bool isNumber = false;
        const int value = part.toInt(&isNumber);
        if (!isNumber || value < 0 || value > 255 || part.size() > 3)
            return false;
    }
    return true;
}

cvorn::CCloudEndpoints BuildEnvironment::cloudEndpoints() const
{
    const auto url = [this](const char* key, const char* fallback) {
        return infoPlistString(QString::fromLatin1(key)).value_or(QString::fromLatin1(fallback)).toStdString();
    };
    // The values are matched to the fields of CCloudEndpoints by position, and all are strings, so
    // a swapped pair would still compile. {region} and {account} stay in the texts as they are.
    return {url("AWS_S3_URL", "https://s3.{region}.amazonaws.com"),
        url("AWS_ATHENA_URL", "https://athena.{region}.amazonaws.com"),
        url("AWS_STS_URL", "https://sts.{region}.amazonaws.com"),
        url("GOOGLE_OAUTH_TOKEN_URL", "https://oauth2.googleapis.com/token"),
        url("BIGQUERY_URL", "https://bigquery.googleapis.com"),
        url("CLOUD_STORAGE_URL", "https://storage.googleapis.com"),
        url("RESOURCE_MANAGER_URL", "https://cloudresourcemanager.googleapis.com"),
        url("SNOWFLAKE_URL", "https://{account}.snowflakecomputing.com")};
}

QUrl BuildEnvironment::defaultApiBaseURL()
{
    return QUrl(QStringLiteral("https://api.vorntrevani.com"));
}

std::optional<QString> BuildEnvironment::cloudStoragePath(const FileProviderDomain& domain)
{
    // The display name becomes one path component; a name that would add
    // components is refused.
    const QString& name = domain.displayName;
    // "." and ".." hold no slash but would still lead to the shared folder itself or out of it.
    if (name.isEmpty() || name.contains(u'/') || name.contains(QChar(0)) || name == u"." || name == u"..")
        return std::nullopt;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return std::nullopt;
    return QDir(data).filePath(QStringLiteral("vorn-trevani/") + name);
}

std::optional<QUrl> BuildEnvironment::cloudStorageURL(const FileProviderDomain& domain)
{
    const std::optional<QString> path = cloudStoragePath(domain);
    if (!path)
        return std::nullopt;
    // Mounted: the folder is on another file system than the one around it.
    struct stat folder {};
    struct stat parent {};
    // A folder that exists but shares its parent's device number is just a directory with nothing
    // mounted, and gives none, as does a failed stat.
    if (::stat(QFile::encodeName(*path).constData(), &folder) != 0
        || ::stat(QFile::encodeName(QFileInfo(*path).absolutePath()).constData(), &parent) != 0 || folder.st_dev == parent.st_dev)
        return std::nullopt;
    return QUrl::fromLocalFile(*path);
}

} // namespace vorn
