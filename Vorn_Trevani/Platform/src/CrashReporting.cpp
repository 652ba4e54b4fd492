#include "VornTrevani/Platform/CrashReporting.h"

#include "CVornCore/Support/SecretRedaction.h"

#include <QRegularExpression>

namespace vorn {

QString scrubbedForCrashReport(const QString& message)
{
    // Credentials first: a connection string also looks like a path.
    QString text = QString::fromStdString(cvorn::redactSecrets(message.toStdString()));
    static const QRegularExpression fileUrl(QStringLiteral(R"(file://[^\s'"]+)"));
    text.replace(fileUrl, QStringLiteral("<path>"));
    // Absolute or home-relative paths of at least two components.
    static const QRegularExpression path(QStringLiteral(R"((?<![A-Za-z0-9:/])(~|)(/[^\s/'"]+){2,}/?)"));
    text.replace(path, QStringLiteral("<path>"));
    return text;
}

} // namespace vorn
