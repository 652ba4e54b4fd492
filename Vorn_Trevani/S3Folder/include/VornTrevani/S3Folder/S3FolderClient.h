#pragma once
// Talking to the running S3 file system over its control socket
// (S3FolderPaths::controlSocketPath): one JSON object per line each way, one
// request per connection. The requests:
//
//   {"command": "status"}                     -> {"ok": true, "mountPoint": …, "pid": …}
//   {"command": "accountsUpdated"}            -> {"ok": true}  (the accounts changed)
//   {"command": "addBucket", "bucket": b, "url": u}
//                                             -> {"ok": true, "added": bool}
//   {"command": "action", "name": n, "path": p}
//       n: refresh, cancel-download, copy-arn, copy-s3-path (or the full
//       action identifiers); p: a path inside the folder
//                                             -> {"ok": true, "text": …}
//   {"command": "stop"}                       -> {"ok": true}, then it unmounts and ends
//
// A failure answers {"ok": false, "error": text}. Each side checks that the
// other runs as the same user (SO_PEERCRED) before it trusts a byte; no
// secret ever crosses the socket.
//
// Blocking; any thread (no event loop needed).

#include <nlohmann/json.hpp>

#include <QString>

#include <optional>

namespace vorn::s3folder {

// The answer; none when no file system answers (the reason in `error`).
[[nodiscard]] std::optional<nlohmann::json> requestFileSystem(const nlohmann::json& request, int timeoutMs = 30000,
    QString* error = nullptr);
// Whether the file system runs and answers.
[[nodiscard]] bool isFileSystemRunning(int timeoutMs = 2000);

} // namespace vorn::s3folder
