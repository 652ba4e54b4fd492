#pragma once
// Where the local model runner listens: model-runner.sock in the user's
// private runtime folder ($XDG_RUNTIME_DIR/vorn-trevani, made 0700 when
// missing and refused when it is not private), beside the lock the running
// runner holds. VORN_MODEL_RUNNER_SOCKET names another socket (tests, and
// the benchmark, run a runner of their own).
//
// Any thread.

#include <QString>

#include <optional>

namespace vorn::runner {

// The socket's path; none (the reason in `error`) without a private folder.
[[nodiscard]] std::optional<QString> socketPath(QString* error = nullptr);
// The lock beside a socket.
[[nodiscard]] QString lockPathFor(const QString& socket);
// Removes the socket file a runner that ended without closing it left
// behind (no runner holds its lock); a live runner's socket stays. Whether
// a file was removed.
bool removeStaleSocket(const QString& socket);

} // namespace vorn::runner
