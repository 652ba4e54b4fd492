#include "VornTrevani/Platform/CrashReporting.h"

#include <QRegularExpression>

namespace vorn {

QString scrubbedForCrashReport(const QString& message)
{
    QString text = message;
    // Credentials first: a connection string also looks like a path.
    static const QRegularExpression userInfo(QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.\-]*://)[^\s/@'"]*@)"));
    text.replace(userInfo, QStringLiteral("\\1<redacted>@"));
    static const QRegularExpression secretSetting(
        QStringLiteral(R"(\b(password|passwd|pwd|secret|token|api[_-]?key|access[_-]?key|secret[_-]?key|session[_-]?token|key)(\s*[=:]\s*)('[^']*'|"[^"]*"|[^\s;,&'"]+))"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(secretSetting, QStringLiteral("\\1\\2<redacted>"));
    static const QRegularExpression fileUrl(QStringLiteral(R"(file://[^\s'"]+)"));
    text.replace(fileUrl, QStringLiteral("<path>"));
    // Absolute or home-relative paths of at least two components.
    static const QRegularExpression path(QStringLiteral(R"((?<![A-Za-z0-9:/])(~|)(/[^\s/'"]+){2,}/?)"));
    text.replace(path, QStringLiteral("<path>"));
    return text;
}

} // namespace vorn
