#include "VornTrevani/IntelligenceProtocol/RunnerSocket.h"

#include "VornTrevani/IntelligenceProtocol/RunnerProtocol.h"
#include "VornTrevani/Platform/PrivateRuntime.h"

#include <QDir>
#include <QFileInfo>

namespace vorn::runner {

std::optional<QString> socketPath(QString* error)
{
    if (const QString given = qEnvironmentVariable("VORN_MODEL_RUNNER_SOCKET"); !given.isEmpty())
        return given;
    const std::optional<QString> folder = privateRuntimeFolder(error);
    if (!folder)
        return std::nullopt;
    return QDir(*folder).filePath(QString::fromLatin1(socketFileName));
}

QString lockPathFor(const QString& socket)
{
    return QFileInfo(socket).dir().filePath(QString::fromLatin1(lockFileName));
}

} // namespace vorn::runner
