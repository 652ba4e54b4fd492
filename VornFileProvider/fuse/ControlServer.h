#pragma once
// The file system's control socket (protocol in VornTrevani/S3Folder/S3FolderClient.h):
// the application says the accounts changed, the tray agent adds a bucket
// from a link and runs the custom actions on a path, the command line asks
// for the status or an action. Peers of another user are refused before a
// byte is read. Work that waits on S3 runs on the task pool; the answer is
// written when it is done.
//
// Main thread.

#include <nlohmann/json.hpp>

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QLocalServer;
class QLocalSocket;
class QThreadPool;

namespace vorn::fp {

class FileProviderExtension;
class FuseFileSystem;

class ControlServer : public QObject {
    Q_OBJECT

public:
    ControlServer(FileProviderExtension& extension, FuseFileSystem& fileSystem, QThreadPool& pool,
        std::function<void()> stop, QObject* parent = nullptr);

    // Listens at `path` (a stale socket there is replaced); false with the reason.
    bool listen(const QString& path, QString* error);

    // The answer to one request (blocking; any thread but the main one for
    // requests that reach S3).
    [[nodiscard]] nlohmann::json answer(const nlohmann::json& request);

private:
    void accept();
    void serve(QLocalSocket* socket);

    FileProviderExtension& m_extension;
    FuseFileSystem& m_fileSystem;
    QThreadPool& m_pool;
    std::function<void()> m_stop;
    QLocalServer* m_server;
};

// What is wrong with a control line's shape (not an object, no command, a
// member that should be a string and is not); none when it can be read.
[[nodiscard]] std::optional<std::string> controlLineProblem(const nlohmann::json& request);

// The action identifier of a short name ("refresh", "copy-s3-path", …) or of a full one; empty when unknown.
[[nodiscard]] std::string actionIdentifierOf(const std::string& name);

} // namespace vorn::fp
