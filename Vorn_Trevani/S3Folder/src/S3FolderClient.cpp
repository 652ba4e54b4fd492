/*
 * Sends one JSON request as a line over the S3 folder's local socket and reads one line back. Each
 * call opens its own connection and blocks its thread, which is why the manager makes its calls
 * from the worker.
 */
#include "VornTrevani/S3Folder/S3FolderClient.h"

#include "VornTrevani/Platform/PrivateRuntime.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"

#include <QDeadlineTimer>
#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

namespace vorn::s3folder {

// The limit holds for each step, not for the whole: with 5000 ms, connecting, writing and reading
// can add up to 15 s.
std::optional<nlohmann::json> requestFileSystem(const nlohmann::json& request, int timeoutMs, QString* error)
{
    const auto fail = [error](const QString& why) -> std::optional<nlohmann::json> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const std::optional<QString> path = controlSocketPath(error);
    if (!path)
        return std::nullopt;
    QLocalSocket socket;
    socket.connectToServer(*path);
    if (!socket.waitForConnected(std::min(timeoutMs, 5000)))
        return fail(QStringLiteral("The S3 folder is not running."));
    // Checked before anything is written, so a process of another user does not get the request.
    if (!isSameUserPeer(socket.socketDescriptor()))
        return fail(QStringLiteral("The S3 folder's socket belongs to another user."));
    socket.write(QByteArray::fromStdString(request.dump()) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return fail(QStringLiteral("The S3 folder did not take the request."));
    QByteArray answer;
    QDeadlineTimer deadline(timeoutMs);
    while (!answer.contains('\n')) {
        // A wait can fail although bytes have already arrived; those are still read.
        if (deadline.hasExpired() || (!socket.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))) && socket.bytesAvailable() == 0))
            return fail(QStringLiteral("The S3 folder did not answer."));
        answer += socket.readAll();
        if (answer.size() > (1 << 20))
            return fail(QStringLiteral("The S3 folder's answer is too long."));
    }
    try {
        // Whatever follows the first newline is dropped.
        nlohmann::json parsed = nlohmann::json::parse(answer.left(answer.indexOf('\n')).toStdString());
        if (!parsed.is_object())
            return fail(QStringLiteral("The S3 folder's answer is not an object."));
        return parsed;
    } catch (const nlohmann::json::exception&) {
        return fail(QStringLiteral("The S3 folder's answer is not JSON."));
    }
}

bool isFileSystemRunning(int timeoutMs)
{
    // No answer, or one without ok, counts as not running.
    const std::optional<nlohmann::json> answer = requestFileSystem({{"command", "status"}}, timeoutMs);
    return answer && answer->value("ok", false);
}

} // namespace vorn::s3folder
